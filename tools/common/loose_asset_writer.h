// Writing an asset of an open stream as a loose file, and the listing that names the files of
// one save.
#ifndef ORVKIT_TOOLS_LOOSE_ASSET_WRITER_H
#define ORVKIT_TOOLS_LOOSE_ASSET_WRITER_H

#include "file_system.h"
#include "formats/loose_asset/loose_asset.h"

#include <orvkit/orvkit.h>

#include <string>
#include <vector>

namespace orvkit::tools {

// The loose form of a loaded asset. Loaded data keeps its stored form, so this is what the
// stream's files hold for it, however often it has been relocated.
formats::LooseAssetView LooseViewOf(const Asset& asset);

// Writes the loaded asset as the loose file at path; false when the file could not be written
// completely (the previous file at path is then left as it was).
bool WriteLooseAsset(const Asset& asset, FileSystem& fs, const std::string& path);

// The ".txt" listing of one save: for every loose file written, the asset's full name and the
// file's name, each on a line of its own ending in CR LF.
class AssetListing {
public:
    void AddFile(std::string_view assetName, std::string_view looseFileName);
    void AddSubobject(std::string_view name, std::int32_t bone);
    const std::string& Text() const { return text_; }

private:
    void Line(std::string_view text);
    std::string text_;
};

}  // namespace orvkit::tools

#endif
