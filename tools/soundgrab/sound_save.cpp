/*
 * Writes up to three files for one asset: the loose file, its listing and the copy of its side
 * file. The asset is found and loaded first; then each step records its own success in the report,
 * and a failure in one does not stop the next.
 */
#include "sound_save.h"

#include "formats/loose_asset/asset_names.h"
#include "formats/loose_asset/loose_asset_writer.h"
#include "stream_tool.h"

namespace orvkit::tools {

SoundSaveReport SaveAudio(Manifest& stream, std::uint32_t index, const std::string& folder,
                          FileSystem& fs)
{
    SoundSaveReport report;
    Asset* asset = StreamAssetAt(stream, index);
    // The load comes last, so a bad index or folder loads nothing.
    if (!asset || !fs.IsDirectory(folder) || !StreamLoad(asset))
        return report;

    formats::AssetListing listing;
    const std::string looseName = formats::LooseFileName(asset->typeId, asset->instanceId);
    report.looseFileWritten = WriteLooseAsset(*asset, fs, JoinPath(folder, looseName));
    if (report.looseFileWritten)
        listing.AddFile(asset->name, looseName);
    // After a failed loose write the listing is still written, without an entry for that file.
    report.listingWritten =
        WriteFileReplacing(fs, JoinPath(folder, formats::ListingFileName(asset->name, looseName)),
                           listing.Text().data(), listing.Text().size());

    const std::string sideName = formats::SideFileName(asset->typeId, asset->typeHash,
                                                       asset->instanceId, asset->instanceHash);
    const std::string source = formats::SideFilePath(*asset);
    report.sideFileCopied = fs.Exists(source) && fs.Copy(source, JoinPath(folder, sideName));
    return report;
}

}  // namespace orvkit::tools
