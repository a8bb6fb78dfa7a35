/*
 * Lays out a set of assets as the manifest, .bin, .imp and .relo files of a stream, plus side
 * files. The setters and Add only record what is wanted; Build does the layout, and Write or
 * AddToArchive places the result on disk or in an archive. Build fills the tables and data files
 * together in one pass over the assets, and writes the manifest last because its header needs
 * their final sizes.
 */
#include "support/stream_builder.h"

#include <algorithm>
#include <cstdio>

namespace orvtest {

namespace {

constexpr uint32_t SchemaValue = 0x0A979693;

void AppendWords(Bytes& bytes, const std::vector<uint32_t>& words)
{
    for (uint32_t word : words)
        AppendU32le(bytes, word);
}

uint32_t Size32(size_t size)
{
    return static_cast<uint32_t>(size);
}

}  // namespace

// The list is closed with 0xFFFFFFFF, so an empty list still gives one word, 4 bytes in .relo.
// Build writes relocations as given and adds no closing word itself.
std::vector<uint32_t> RelocationBlock(std::initializer_list<uint32_t> offsets)
{
    std::vector<uint32_t> block(offsets);
    block.push_back(0xFFFFFFFF);
    return block;
}

std::string SideFileLeaf(uint32_t typeId, uint32_t typeHash, uint32_t instanceId,
                         uint32_t instanceHash)
{
    char leaf[64];
    // 1, 2, 3, 4 give 00000001.00000002.00000003.00000004.cdata, 41 characters, which fits leaf.
    // The type hash comes before the instance id here, unlike in the manifest entry.
    std::snprintf(leaf, sizeof leaf, "%08x.%08x.%08x.%08x.cdata", unsigned(typeId),
                  unsigned(typeHash), unsigned(instanceId), unsigned(instanceHash));
    return leaf;
}

StreamBuilder& StreamBuilder::Version(uint16_t version)
{
    version_ = version;
    return *this;
}

StreamBuilder& StreamBuilder::Prefixed(bool prefixed)
{
    prefixed_ = prefixed;
    return *this;
}

StreamBuilder& StreamBuilder::Stamp(uint32_t stamp)
{
    stamp_ = stamp;
    return *this;
}

StreamBuilder& StreamBuilder::HeaderBytes(uint8_t byte0, uint8_t byte1)
{
    byte0_ = byte0;
    byte1_ = byte1;
    return *this;
}

StreamBuilder& StreamBuilder::AddReferencedManifest(uint8_t kind, const std::string& name)
{
    referencedManifests_.emplace_back(kind, name);
    return *this;
}

StreamBuilder& StreamBuilder::Add(AssetSpec asset)
{
    assets_.push_back(std::move(asset));
    return *this;
}

StreamFiles StreamBuilder::Build() const
{
    StreamFiles files;
    bool withExtra = version_ == 6 || version_ == 256;
    files.headerStart = prefixed_ ? 4 : 0;
    // Versions 6 and 256 have a twelfth word in each entry, asset.extra, so 48 bytes in place of
    // 44.
    files.entrySize = withExtra ? 48 : 44;

    Bytes references, referencedManifests, names, sources, entries;
    for (const auto& [kind, name] : referencedManifests_) {
        referencedManifests.push_back(kind);
        AppendText(referencedManifests, name);
    }
    uint32_t totalInstanceBytes = 0, largestInstance = 0, largestReloc = 0, largestImports = 0;
    // The three data files open with the same stamp. When prefixed, the zero word follows it here,
    // making 8 bytes, while in the manifest it comes first.
    Bytes dataStart;
    AppendU32le(dataStart, stamp_);
    if (prefixed_)
        AppendU32le(dataStart, 0);
    files.bin = files.imp = files.relo = dataStart;

    for (const AssetSpec& asset : assets_) {
        uint32_t relocSize = Size32(4 * asset.relocations.size());
        uint32_t importsSize = Size32(4 * asset.imports.size());
        AppendU32le(entries, asset.typeId);
        AppendU32le(entries, asset.instanceId);
        AppendU32le(entries, asset.typeHash);
        AppendU32le(entries, asset.instanceHash);
        // Offsets are the table sizes before this asset's own parts are appended, so the entry
        // must be written first. After one asset named "abc" the next has name offset 4, counting
        // the zero byte. References have a byte offset but are counted in pairs, not bytes.
        AppendU32le(entries, Size32(references.size()));
        AppendU32le(entries, Size32(asset.refs.size()));
        AppendU32le(entries, Size32(names.size()));
        AppendU32le(entries, Size32(sources.size()));
        AppendU32le(entries, Size32(asset.data.size()));
        AppendU32le(entries, relocSize);
        AppendU32le(entries, importsSize);
        if (withExtra)
            AppendU32le(entries, asset.extra);

        for (const Reference& reference : asset.refs) {
            AppendU32le(references, reference.typeId);
            AppendU32le(references, reference.instanceId);
        }
        AppendText(names, asset.name);
        AppendText(sources, asset.source);
        // Data is joined without padding and entries hold only its size, so an asset's place in
        // .bin follows from the sizes before it.
        files.bin.insert(files.bin.end(), asset.data.begin(), asset.data.end());
        AppendWords(files.imp, asset.imports);
        AppendWords(files.relo, asset.relocations);
        if (asset.cdata)
            files.sideFiles.emplace_back(
                SideFileLeaf(asset.typeId, asset.typeHash, asset.instanceId, asset.instanceHash),
                *asset.cdata);

        totalInstanceBytes += Size32(asset.data.size());
        largestInstance = std::max(largestInstance, Size32(asset.data.size()));
        largestReloc = std::max(largestReloc, relocSize);
        largestImports = std::max(largestImports, importsSize);
    }

    Bytes& manifest = files.manifest;
    if (prefixed_)
        AppendU32le(manifest, 0);
    // Without the prefix the fixed header is 48 bytes: two single bytes, the version and eleven
    // words.
    manifest.push_back(byte0_);
    manifest.push_back(byte1_);
    AppendU16le(manifest, version_);
    AppendU32le(manifest, stamp_);
    AppendU32le(manifest, SchemaValue);
    AppendU32le(manifest, Size32(assets_.size()));
    AppendU32le(manifest, totalInstanceBytes);
    AppendU32le(manifest, largestInstance);
    AppendU32le(manifest, largestReloc);
    AppendU32le(manifest, largestImports);
    AppendU32le(manifest, Size32(references.size()));
    AppendU32le(manifest, Size32(referencedManifests.size()));
    AppendU32le(manifest, Size32(names.size()));
    AppendU32le(manifest, Size32(sources.size()));
    // Same order as the four sizes above, with the entries first; their size follows from the
    // asset count.
    for (const Bytes* part : {&entries, &references, &referencedManifests, &names, &sources})
        manifest.insert(manifest.end(), part->begin(), part->end());
    return files;
}

void StreamBuilder::Write(const std::filesystem::path& base) const
{
    Write(Build(), base);
}

void StreamBuilder::Write(const StreamFiles& files, const std::filesystem::path& base)
{
    // Added to the path, not to its narrow string, which may not name the same file.
    const auto with = [&base](const char* extension) {
        // Appending keeps dots in the base name: "a.1" gives "a.1.bin", where replace_extension
        // would drop the ".1".
        return std::filesystem::path(base) += extension;
    };
    WriteFile(with(".manifest"), files.manifest);
    WriteFile(with(".bin"), files.bin);
    WriteFile(with(".imp"), files.imp);
    WriteFile(with(".relo"), files.relo);
    if (files.sideFiles.empty())
        return;
    // Side files go in a folder named after base: lens.bin stands beside lens/cdata.
    std::filesystem::path cdata = base / "cdata";
    std::filesystem::create_directories(cdata);
    for (const auto& [leaf, contents] : files.sideFiles)
        WriteFile(cdata / leaf, contents);
}

void StreamBuilder::AddToArchive(const StreamFiles& files, const std::string& base,
                                 ArchiveBuilder& archive)
{
    archive.Add(base + ".manifest", files.manifest);
    archive.Add(base + ".bin", files.bin);
    archive.Add(base + ".imp", files.imp);
    archive.Add(base + ".relo", files.relo);
    // Side file names use backslashes in the archive, and their contents are stored as they are,
    // not packed.
    for (const auto& [leaf, contents] : files.sideFiles)
        archive.Add(base + "\\cdata\\" + leaf, contents);
}

}  // namespace orvtest
