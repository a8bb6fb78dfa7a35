// Opening asset streams from disk or an archive, stacking them, finding and loading assets,
// reading their side files, and closing.
#include "asset_index.h"
#include "library_boundary.h"
#include "orvkit/orvkit.h"
#include "platform/file_layer.h"
#include "stream_files.h"

#include "base/whole_file.h"
#include "formats/loose_asset/asset_names.h"

#include <cstring>
#include <new>
#include <optional>

namespace {

// An archive entry's bytes, exactly its size: an entry kept on disk reads from its own start,
// whatever an earlier reader left its position at.
bool ReadEntryWhole(MubFileEntry& entry, std::vector<uint8_t>& bytes)
{
    bytes.assign(entry.size, 0);
    entry.data->Seek(0);
    entry.data->Read(bytes.data(), entry.size);
    // A failed read shows in the file object no longer being open, so the test has to come after
    // Read.
    return entry.data->IsOpen();
}

// Holds what an opening has obtained until StreamOpenUnguarded hands it on. Leaving early closes
// the archive through the destructor, and copying is barred because two copies would close the
// same one.
struct OpenedFiles {
    orvkit::StreamContents contents;
    std::unique_ptr<FileClass> ownedBin;
    MubFile* archive = nullptr;

    OpenedFiles() = default;
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;
    ~OpenedFiles() { MubClose(archive); }
};

bool OpenFromDisk(const std::string& base, OpenedFiles& files)
{
    orvkit::StreamContents& contents = files.contents;
    std::optional<std::vector<std::uint8_t>> manifest, relo, imp;
    if (!(manifest = orvkit::base::ReadWholeFile(base + ".manifest")) ||
        !(relo = orvkit::base::ReadWholeFile(base + ".relo")) ||
        !(imp = orvkit::base::ReadWholeFile(base + ".imp")))
        return false;
    contents.manifest = std::move(*manifest);
    contents.relo = std::move(*relo);
    contents.imp = std::move(*imp);
    // The .bin stays open instead of being read whole: StreamLoad fetches each asset's bytes from
    // it on demand.
    files.ownedBin = std::make_unique<DiskFileClass>((base + ".bin").c_str(), 0);
    if (!files.ownedBin->IsOpen())
        return false;
    // A borrowed pointer to the object that ownedBin holds. Passing ownedBin on to the stream
    // later does not move the object, so the pointer stays good.
    contents.bin = files.ownedBin.get();
    contents.binSize = files.ownedBin->Size();
    return true;
}

bool OpenFromArchive(const std::string& base, const char* path, OpenedFiles& files)
{
    // Stored in files at once, so that each return below leaves the closing to its destructor.
    files.archive = MubOpen(path);
    if (!files.archive)
        return false;
    MubFileEntry* manifest = MubLoadEntryByName(files.archive, (base + ".manifest").c_str());
    MubFileEntry* relo = MubLoadEntryByName(files.archive, (base + ".relo").c_str());
    MubFileEntry* imp = MubLoadEntryByName(files.archive, (base + ".imp").c_str());
    MubFileEntry* bin = MubLoadEntryByName(files.archive, (base + ".bin").c_str());
    if (!manifest || !relo || !imp || !bin)
        return false;
    orvkit::StreamContents& contents = files.contents;
    if (!ReadEntryWhole(*manifest, contents.manifest) || !ReadEntryWhole(*relo, contents.relo) ||
        !ReadEntryWhole(*imp, contents.imp))
        return false;
    // This object belongs to the archive's entry, not to the stream, so the archive must stay open
    // for as long as assets may be loaded from it.
    contents.bin = bin->data.get();
    contents.binSize = bin->size;
    return true;
}

// Every asset of the new stream without data of its own takes a copy of the first record with
// the same ids in the stream just below, as that record stands now.
void StackOnto(const ManifestStream& below, ManifestStream& stream)
{
    // Looking one stream down is enough, because that stream was stacked the same way when it was
    // opened: the third stream gets from the second what the second took from the first.
    for (Asset& asset : stream.assets) {
        if (asset.instanceSize != 0)
            continue;
        size_t match = below.index->Find(asset.typeId, asset.instanceId);
        // The whole record is replaced, so file, position and texts now refer to the older stream,
        // which the Manifest keeps alive. The ids are equal, so the new stream's index still
        // holds. Without a match the asset stays empty.
        if (match != AssetIndex::NotFound)
            asset = below.assets[match];
    }
}

}  // namespace

ManifestStream::ManifestStream() = default;
ManifestStream::~ManifestStream() = default;

Manifest::Manifest() = default;

Manifest::~Manifest()
{
    // The streams' .bin objects of archive streams belong to the archives: streams go first.
    streams.clear();
    for (MubFile* archive : archives)
        MubClose(archive);
}

static Manifest* StreamOpenUnguarded(const char* base, const char* archive, Manifest* manifest)
{
    if (!base)
        return nullptr;
    try {
        // Declared before created and stream, so on failure it is destroyed after them, and the
        // .bin object that the stream points at outlives the stream.
        OpenedFiles files;
        bool opened = archive ? OpenFromArchive(base, archive, files) : OpenFromDisk(base, files);
        if (!opened)
            return nullptr;

        // Owns a Manifest made here until the opening has succeeded. A Manifest passed in is never
        // put in it, so a failure cannot delete the caller's.
        std::unique_ptr<Manifest> created;
        Manifest* target = manifest;
        if (!target) {
            created = std::make_unique<Manifest>();
            target = created.get();
        }
        // The target must exist before parsing, since each asset records it as the owner that will
        // hold its loaded data.
        std::unique_ptr<ManifestStream> stream = orvkit::ParseStream(base, files.contents, target);
        if (!stream)
            return nullptr;
        stream->ownedBin = std::move(files.ownedBin);
        // Done before the new stream is added, while back() is still the stream below it.
        if (!target->streams.empty())
            StackOnto(*target->streams.back(), *stream);

        // Nothing below may fail halfway: a given Manifest keeps its streams on failure.
        target->streams.reserve(target->streams.size() + 1);
        target->archives.reserve(target->archives.size() + 1);
        target->streams.push_back(std::move(stream));
        if (files.archive) {
            target->archives.push_back(files.archive);
            // The Manifest closes the archive from now on; left set, the destructor of files would
            // close it too.
            files.archive = nullptr;
        }
        // The caller receives this same object through target. When a Manifest was passed in,
        // created is empty and this does nothing.
        created.release();
        return target;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

Manifest* StreamOpen(const char* base, const char* archive, Manifest* manifest)
{
    return orvkit::Guarded<Manifest*>(nullptr,
                                      [&] { return StreamOpenUnguarded(base, archive, manifest); });
}

static bool StreamLoadUnguarded(Asset* asset)
{
    if (!asset)
        return false;
    // A second load changes nothing, so pointers taken from the first one stay good.
    if (asset->loaded)
        return true;
    // A size of 0 here means that the manifest gave the asset no data and no stream below supplied
    // any.
    if (asset->instanceSize == 0 || !asset->file || !asset->owner)
        return false;
    // The data file was measured when the stream was opened, but another program may have cut
    // it since, or the read may fail: bytes that were not read are refused, never handed out as
    // data.
    if (uint64_t(asset->binPosition) + asset->instanceSize > asset->file->Size())
        return false;
    try {
        auto loaded = std::make_unique<LoadedAssetData>();
        // Zero-filled, so that nothing stale can show even where a read ends early.
        loaded->bytes.reset(new uint8_t[asset->instanceSize]());
        loaded->size = asset->instanceSize;
        asset->file->Seek(asset->binPosition);
        asset->file->Read(loaded->bytes.get(), asset->instanceSize);
        if (!asset->file->IsOpen())
            return false;
        LoadedAssetData* kept = loaded.get();
        // The Manifest takes the bytes before the asset is touched: if growing the list throws,
        // the asset is still marked as not loaded and holds no pointer to freed memory.
        asset->owner->loadedData.push_back(std::move(loaded));
        asset->data = kept->bytes.get();
        asset->loadedData = kept;
        asset->loaded = true;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool StreamLoad(Asset* asset)
{
    return orvkit::Guarded<bool>(false, [&] { return StreamLoadUnguarded(asset); });
}

static Asset* StreamFindAssetUnguarded(Manifest* manifest, unsigned typeId, unsigned instanceId)
{
    if (!manifest || manifest->streams.empty())
        return nullptr;
    // Only the newest stream is searched. Its empty records were filled from below by StackOnto,
    // but an asset that its manifest does not list is not found, even if an older stream has it.
    ManifestStream& newest = *manifest->streams.back();
    size_t found = newest.index->Find(typeId, instanceId);
    // Points at the stream's own record rather than a copy, so what StreamLoad sets on it is seen
    // by later lookups.
    return found == AssetIndex::NotFound ? nullptr : &newest.assets[found];
}

Asset* StreamFindAsset(Manifest* manifest, unsigned typeId, unsigned instanceId)
{
    return orvkit::Guarded<Asset*>(
        nullptr, [&] { return StreamFindAssetUnguarded(manifest, typeId, instanceId); });
}

static uint8_t* StreamGetCdataUnguarded(Asset* asset, Manifest* manifest, uint32_t* size)
{
    // Cleared first, so that each failure below reports a size of 0 along with the null pointer.
    if (size)
        *size = 0;
    if (!asset || !manifest)
        return nullptr;
    try {
        std::string name = orvkit::formats::SideFilePath(*asset);
        // Archives are tried from the last opened to the first, so an entry in a newer one hides
        // an entry of the same name in an older one.
        for (auto archive = manifest->archives.rbegin(); archive != manifest->archives.rend();
             ++archive) {
            MubFileEntry* entry = MubLoadEntryByName(*archive, name.c_str());
            if (!entry)
                continue;
            std::unique_ptr<uint8_t[]> bytes(new uint8_t[entry->size]());
            entry->data->Seek(0);
            entry->data->Read(bytes.get(), entry->size);
            if (size)
                *size = entry->size;
            // The array passes to the caller here; until then the unique_ptr frees it if something
            // throws.
            return bytes.release();
        }
        // The disk is tried only when no archive has the name, under the same path that was looked
        // up in the archives.
        DiskFileClass file(name.c_str(), 0);
        if (!file.IsOpen())
            return nullptr;
        uint32_t length = file.Size();
        uint8_t* bytes = file.ReadAll();
        if (bytes && size)
            *size = length;
        return bytes;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

uint8_t* StreamGetCdata(Asset* asset, Manifest* manifest)
{
    return orvkit::Guarded<uint8_t*>(
        nullptr, [&] { return StreamGetCdataUnguarded(asset, manifest, nullptr); });
}

uint8_t* StreamGetCdataWithSize(Asset* asset, Manifest* manifest, uint32_t* size)
{
    if (size)
        *size = 0;
    return orvkit::Guarded<uint8_t*>(
        nullptr, [&] { return StreamGetCdataUnguarded(asset, manifest, size); });
}

// Searches the archives in the same order as StreamGetCdataUnguarded but does not look on disk, so
// a side file that exists only there gives 0.
static unsigned StreamGetCdataSizeUnguarded(Asset* asset, Manifest* manifest)
{
    if (!asset || !manifest)
        return 0;
    try {
        std::string name = orvkit::formats::SideFilePath(*asset);
        for (auto archive = manifest->archives.rbegin(); archive != manifest->archives.rend();
             ++archive)
            if (MubFileEntry* entry = MubLoadEntryByName(*archive, name.c_str()))
                return entry->size;
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

unsigned StreamGetCdataSize(Asset* asset, Manifest* manifest)
{
    return orvkit::Guarded<unsigned>(0,
                                     [&] { return StreamGetCdataSizeUnguarded(asset, manifest); });
}

static void StreamCloseUnguarded(Manifest* manifest)
{
    // Ends the life of the streams, the loaded data and the archives together, so asset and data
    // pointers obtained from this Manifest must not be used afterwards. Deleting null does
    // nothing.
    delete manifest;
}

void StreamClose(Manifest* manifest)
{
    orvkit::Guarded([&] { StreamCloseUnguarded(manifest); });
}

static bool OutputAssetExistsUnguarded(OutputManifest* output, unsigned typeId, unsigned instanceId)
{
    if (!output)
        return false;
    // A plain search through the list, in which null records are allowed and skipped.
    for (const OutputAssetRecord* record : output->assets)
        if (record && record->typeId == typeId && record->instanceId == instanceId)
            return true;
    return false;
}

bool OutputAssetExists(OutputManifest* output, unsigned typeId, unsigned instanceId)
{
    return orvkit::Guarded<bool>(
        false, [&] { return OutputAssetExistsUnguarded(output, typeId, instanceId); });
}
