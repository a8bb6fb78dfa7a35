// Parsing of a stream's .manifest, .imp and .relo contents into the records of its assets. The
// stored offsets are followed through bounded views only; every block that an entry names must
// lie inside the bytes held.
#include "stream_files.h"

#include "asset_index.h"
#include "base/byte_reader.h"
#include "formats/manifest/manifest_layout.h"

#include <cstring>

namespace orvkit {

namespace {

// The 32-bit words are read in the order of ManifestHeaderWords, so that table fixes the layout.
// When the view runs out the result is false and the header is filled only up to that point.
bool ReadHeader(base::ByteReader& view, ManifestHeader& header)
{
    if (!view.u8(header.byte0) || !view.u8(header.byte1) || !view.u16le(header.version))
        return false;
    for (uint32_t ManifestHeader::*word : formats::ManifestHeaderWords)
        if (!view.u32le(header.*word))
            return false;
    return true;
}

bool ReadEntry(base::ByteReader& view, bool withExtra, ManifestAssetEntry& entry)
{
    // The word is tested before it is read, so an entry without the extra word consumes nothing
    // for it and entry.extra keeps the value it had. Reading it regardless would shift the
    // following entries by four bytes.
    for (uint32_t ManifestAssetEntry::*word : formats::ManifestEntryWords<ManifestAssetEntry>)
        if ((withExtra || word != &ManifestAssetEntry::extra) && !view.u32le(entry.*word))
            return false;
    return true;
}

// Copies only what the entry stores. The pointers to references, texts and side blocks are worked
// out from these values afterwards in ParseStream.
void CopyEntry(const ManifestAssetEntry& entry, Asset& asset)
{
    asset.typeId = entry.typeId;
    asset.instanceId = entry.instanceId;
    asset.typeHash = entry.typeHash;
    asset.instanceHash = entry.instanceHash;
    asset.refOffset = entry.refOffset;
    asset.refCount = entry.refCount;
    asset.nameOffset = entry.nameOffset;
    asset.sourceOffset = entry.sourceOffset;
    asset.instanceSize = entry.instanceSize;
    asset.relocSize = entry.relocSize;
    asset.importsSize = entry.importsSize;
    asset.extra = entry.extra;
}

std::vector<AssetReference> ReadReferences(base::ByteReader pool)
{
    // A reference takes 8 bytes and the division drops a rest too short for one: a pool of 20
    // bytes gives 2 references. The reads below therefore cannot run out.
    std::vector<AssetReference> references(pool.size() / 8);
    for (AssetReference& reference : references) {
        pool.u32le(reference.typeId);
        pool.u32le(reference.instanceId);
    }
    return references;
}

// Records of a kind byte, a name and a zero byte; a last name without its zero byte runs to the
// pool's end.
std::vector<ReferencedManifest> ReadReferencedManifests(base::ByteReader pool)
{
    std::vector<ReferencedManifest> records;
    uint8_t kind;
    while (pool.u8(kind)) {
        ReferencedManifest record;
        record.isFlagged = kind != 1;
        std::string_view name;
        if (!pool.cstring(name)) {
            name = std::string_view(reinterpret_cast<const char*>(pool.here()), pool.remaining());
            pool.skip(pool.remaining());
        }
        record.name = name;
        records.push_back(std::move(record));
    }
    return records;
}

// A pool copied with one zero byte behind it, so that every text in it ends inside it and an
// offset at or past its end reads as "".
std::vector<char> ReadTextPool(base::ByteReader pool)
{
    std::vector<char> texts(pool.size() + 1);
    if (pool.size() > 0)
        std::memcpy(texts.data(), pool.here(), pool.size());
    return texts;
}

const char* TextAt(const std::vector<char>& pool, uint32_t offset)
{
    // The clamp lands on the zero byte that ReadTextPool adds, which also keeps size() - 1 from
    // wrapping for an empty pool. With 10 stored bytes the vector has 11, so offset 50 becomes 10.
    return pool.data() + std::min<size_t>(offset, pool.size() - 1);
}

// Places a block of size bytes at the running position inside contents; false when it does
// not fit. A block of 0 bytes has no place.
bool PlaceBlock(const std::vector<uint8_t>& contents, uint64_t& position, uint32_t size,
                const uint8_t*& block)
{
    block = nullptr;
    if (size == 0)
        return true;
    if (position + size > contents.size())
        return false;
    block = contents.data() + position;
    position += size;
    return true;
}

}  // namespace

std::unique_ptr<ManifestStream> ParseStream(const std::string& base, StreamContents& contents,
                                            Manifest* owner)
{
    const std::vector<uint8_t>& bytes = contents.manifest;
    bool prefixed =
        bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0;
    // Four leading zero bytes push the header back to byte 4, and the same flag moves the first
    // block of the .bin, .imp and .relo contents from byte 4 to byte 8.
    uint32_t dataStart = prefixed ? 8 : 4;

    base::ByteReader view(bytes.data(), bytes.size());
    auto stream = std::make_unique<ManifestStream>();
    stream->basePath = base;
    stream->bin = contents.bin;
    ManifestHeader& header = stream->header;
    if ((prefixed && !view.skip(4)) || view.remaining() < ManifestHeaderSize ||
        !ReadHeader(view, header))
        return nullptr;

    bool withExtra = formats::HasExtraWord(header.version);
    // Widened before multiplying, so that a huge assetCount cannot wrap to a small total. The
    // check below then refuses it before any pool is cut out or memory is reserved for the assets.
    uint64_t entryBytes = uint64_t(header.assetCount) * formats::ManifestEntrySize(withExtra);
    uint64_t announced = entryBytes + header.referencePoolBytes + header.referencedManifestBytes +
                         header.namePoolBytes + header.sourcePoolBytes;
    if (announced > view.remaining())
        return nullptr;

    base::ByteReader entries, referencePool, referencedManifestPool, namePool, sourcePool;
    view.sub(static_cast<size_t>(entryBytes), entries);
    view.sub(header.referencePoolBytes, referencePool);
    view.sub(header.referencedManifestBytes, referencedManifestPool);
    view.sub(header.namePoolBytes, namePool);
    view.sub(header.sourcePoolBytes, sourcePool);

    stream->references = ReadReferences(referencePool);
    stream->referencedManifests = ReadReferencedManifests(referencedManifestPool);
    stream->namePool = ReadTextPool(namePool);
    stream->sourcePool = ReadTextPool(sourcePool);
    // Moved before the loop because PlaceBlock hands out pointers into these vectors: they must
    // already sit in the stream that keeps them alive along with its assets.
    stream->importContents = std::move(contents.imp);
    stream->relocationContents = std::move(contents.relo);

    stream->assets.reserve(header.assetCount);

    // The places of the blocks follow from the order and sizes of the entries alone. Starting at
    // 4, instance sizes of 100 and 60 put the blocks at 4 and 104 and leave 164 for the next.
    uint64_t binPosition = dataStart;
    uint64_t impPosition = dataStart;
    uint64_t reloPosition = dataStart;
    for (uint32_t i = 0; i < header.assetCount; ++i) {
        ManifestAssetEntry entry;
        ReadEntry(entries, withExtra, entry);
        Asset& asset = stream->assets.emplace_back();
        CopyEntry(entry, asset);
        asset.file = contents.bin;
        asset.streamBase = stream->basePath.c_str();
        asset.owner = owner;

        // The low three bits are dropped to reach the start of an 8-byte reference: offset 19
        // becomes 16, which is reference 2. An offset past the pool is refused even when refCount
        // is 0.
        uint64_t firstReference = (asset.refOffset & ~7u) / 8;
        if (firstReference + asset.refCount > stream->references.size())
            return nullptr;
        asset.refs = asset.refCount ? stream->references.data() + firstReference : nullptr;
        asset.name = TextAt(stream->namePool, asset.nameOffset);
        asset.source = TextAt(stream->sourcePool, asset.sourceOffset);

        if (asset.instanceSize && binPosition + asset.instanceSize > contents.binSize)
            return nullptr;
        // The narrowing loses nothing: the blocks placed so far ended within binSize, which is
        // itself 32 bits wide.
        asset.binPosition = static_cast<uint32_t>(binPosition);
        binPosition += asset.instanceSize;
        if (!PlaceBlock(stream->importContents, impPosition, asset.importsSize, asset.imports) ||
            !PlaceBlock(stream->relocationContents, reloPosition, asset.relocSize, asset.relo))
            return nullptr;
    }
    stream->index = std::make_unique<AssetIndex>(stream->assets);
    return stream;
}

}  // namespace orvkit
