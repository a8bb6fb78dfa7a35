#include "fuse.h"

#include "fuse_build.h"
#include "formats/loose_asset/loose_asset.h"
#include "stream_commit.h"
#include "stream_files.h"

#include <orvkit/orvkit.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orvkit::tools {

namespace {

// Closes the stream when the merge ends, whichever way.
struct StreamCloser {
    void operator()(Manifest* stream) const { StreamClose(stream); }
};
using OpenStream = std::unique_ptr<Manifest, StreamCloser>;

// A loose file's name is the one name the stream records for it, inside the folder it is read
// from and the one its copy is written to. Either separator (names are read the Windows way on
// every platform), a ".." or a drive would make it lead to a file elsewhere.
bool IsOneName(std::string_view name)
{
    const bool drive =
        name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
    return name.find_first_of("\\/") == std::string_view::npos &&
           name.find("..") == std::string_view::npos && !drive;
}

// Every loose name is judged before any file is read or written: one that is refused stops the
// merge with nothing replaced, as a damaged loose file does, and each is reported.
bool AllOneNames(const std::vector<std::string>& assets, const std::vector<std::string>& sides,
                 const std::string& folder, std::ostream& err)
{
    std::size_t refused = 0;
    for (const std::vector<std::string>* names : {&assets, &sides})
        for (const std::string& name : *names)
            if (!IsOneName(name)) {
                err << "streamfuse: the loose file \"" << name << "\" in " << folder
                    << " is refused: its name leads out of the folder\n";
                ++refused;
            }
    if (refused > 0)
        err << "streamfuse: " << refused << (refused == 1 ? " loose file" : " loose files")
            << " refused; nothing was merged\n";
    return refused == 0;
}

// Copies the folder's side files to their staged names inside the stream's cdata folder,
// creating that folder (and the one named by the base path) when needed.
bool StageSideFiles(const std::string& base, const std::string& folder,
                    const std::vector<std::string>& names, const StreamMerge& merge, FileSystem& fs,
                    std::ostream& err)
{
    const std::string cdata = JoinPath(base, "cdata");
    if (names.empty()) {
        if (!fs.IsDirectory(cdata))
            fs.MakeDirectory(cdata);
        return true;
    }
    if ((!fs.IsDirectory(base) && !fs.MakeDirectory(base)) ||
        (!fs.IsDirectory(cdata) && !fs.MakeDirectory(cdata))) {
        err << "streamfuse: cannot create the folder " << cdata << "\n";
        return false;
    }
    for (const std::string& name : names) {
        const std::string source = JoinPath(folder, name);
        const std::optional<std::vector<std::uint8_t>> bytes = fs.ReadAll(source);
        std::unique_ptr<NewOutputFile> staged = bytes ? fs.CreateNew(merge.Staged(name)) : nullptr;
        if (!staged || !staged->Write(bytes->data(), bytes->size()) || !staged->Finish()) {
            err << "streamfuse: cannot copy the side file " << source << "\n";
            return false;
        }
    }
    return true;
}

// Reads one loose file into a record that views its bytes, which join the kept files; null,
// reported on err, when the file cannot be read or its sizes do not add up to its length.
std::unique_ptr<OutputAssetRecord> ReadLooseAsset(FileSystem& fs, const std::string& path,
                                                  std::vector<std::vector<std::uint8_t>>& kept,
                                                  std::ostream& err)
{
    std::optional<std::vector<std::uint8_t>> bytes = fs.ReadAll(path);
    if (!bytes) {
        err << "streamfuse: cannot read " << path << "\n";
        return nullptr;
    }
    const std::optional<formats::LooseAssetView> loose =
        formats::DecodeLooseAsset(kept.emplace_back(std::move(*bytes)));
    if (!loose) {
        err << "streamfuse: " << path << " is no complete loose asset\n";
        return nullptr;
    }
    return LooseRecord(*loose);
}

}  // namespace

int RunStreamFuse(const std::string& base, const std::string& folder, FileSystem& fs,
                  std::ostream& out, std::ostream& err)
{
    StreamMerge merge(base, fs);
    if (!merge.Start(err))
        return 1;
    OpenStream stream(StreamOpen(base.c_str(), nullptr, nullptr));
    if (!stream) {
        err << "streamfuse: cannot open the stream " << base << "\n";
        return 1;
    }
    ManifestHeader header;
    std::vector<std::unique_ptr<OutputAssetRecord>> streamRecords;
    StreamData streamData;
    if (!TakeStreamAssets(*stream, StreamFileName(base, "", ".bin"), streamRecords, streamData,
                          header)) {
        err << "streamfuse: cannot read every asset of " << base << "\n";
        return 1;
    }

    const std::optional<std::vector<std::string>> looseNames = fs.List(folder, ".asset");
    if (!looseNames) {
        err << "streamfuse: cannot read the folder " << folder << "\n";
        return 1;
    }
    if (looseNames->empty()) {
        out << "No assets found\n";
        return 0;
    }
    const std::optional<std::vector<std::string>> sideNames = fs.List(folder, ".cdata");
    if (!sideNames) {
        err << "streamfuse: cannot read the folder " << folder << "\n";
        return 1;
    }
    if (!AllOneNames(*looseNames, *sideNames, folder, err))
        return 1;
    // The loose files' bytes stay here while the stream is written; the records view them.
    std::vector<std::vector<std::uint8_t>> looseFiles;
    looseFiles.reserve(looseNames->size());
    std::vector<std::unique_ptr<OutputAssetRecord>> looseRecords;
    for (const std::string& name : *looseNames) {
        std::unique_ptr<OutputAssetRecord> record =
            ReadLooseAsset(fs, JoinPath(folder, name), looseFiles, err);
        if (!record)
            return 1;
        looseRecords.push_back(std::move(record));
    }

    RetypePlaceholders(streamRecords, looseRecords);
    FuseOutput output;
    const std::vector<ReferencedManifest> referenced = stream->streams.back()->referencedManifests;
    if (!BuildOutput(header, referenced, std::move(looseRecords), std::move(streamRecords),
                     output)) {
        err << "streamfuse: the merged stream would be too large\n";
        return 1;
    }
    // From here on, what the merge makes is recorded, and removed again when it stops.
    if (!merge.Begin(*sideNames, err))
        return 1;
    std::string error;
    if (!WriteStreamFiles(output, streamData, base, fs, error)) {
        err << "streamfuse: " << error << "\n";
        return 1;
    }
    if (!StageSideFiles(base, folder, *sideNames, merge, fs, err))
        return 1;
    // The stream holds its .bin open; it is released before its files are moved.
    output = FuseOutput{};
    stream.reset();
    return merge.Commit(err) ? 0 : 1;
}

}  // namespace orvkit::tools
