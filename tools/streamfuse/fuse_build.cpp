#include "fuse_build.h"

#include "formats/loose_asset/asset_types.h"
#include "large_buffer.h"

#include <algorithm>
#include <unordered_map>

namespace orvkit::tools {

namespace {

constexpr std::uint16_t OutputVersion = 6;
constexpr std::uint64_t Largest32 = 0xFFFFFFFF;

// A pool text ends at its first zero byte.
std::string_view PoolText(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

void RaiseLargest(ManifestHeader& header, const OutputAssetRecord& record)
{
    header.largestInstanceSize = std::max(header.largestInstanceSize, record.instanceSize);
    header.largestRelocSize = std::max(header.largestRelocSize, record.relocSize);
    header.largestImportsSize = std::max(header.largestImportsSize, record.importsSize);
}

void AppendText(std::vector<std::uint8_t>& pool, std::string_view text)
{
    pool.insert(pool.end(), text.begin(), text.end());
    pool.push_back(0);
}

}  // namespace

bool TakeStreamAssets(Manifest& stream, std::unique_ptr<std::uint8_t[]>& data,
                      std::vector<std::unique_ptr<OutputAssetRecord>>& records,
                      ManifestHeader& header)
{
    if (stream.streams.empty())
        return false;
    ManifestStream& newest = *stream.streams.back();
    header = newest.header;

    // The data of the stream's assets lies end to end in its .bin file: one read of that span
    // loads every asset, without an allocation and a read per asset.
    std::uint64_t first = UINT64_MAX, end = 0;
    for (const Asset& asset : newest.assets) {
        if (asset.instanceSize == 0)
            continue;
        if (asset.file != newest.bin)
            return false;
        first = std::min<std::uint64_t>(first, asset.binPosition);
        end = std::max<std::uint64_t>(end, std::uint64_t(asset.binPosition) + asset.instanceSize);
    }
    if (end > 0) {
        if (!newest.bin || !newest.bin->IsOpen() || end > newest.bin->Size())
            return false;
        // Not zero-filled: a read that fails closes the file and one that ends early finds the
        // file shorter than the span; both refuse the merge, so no byte that was not read is
        // ever written.
        data = NewLargeBuffer(static_cast<std::size_t>(end - first));
        if (!data)
            return false;
        newest.bin->Seek(static_cast<std::uint32_t>(first));
        newest.bin->Read(data.get(), static_cast<std::uint32_t>(end - first));
        if (!newest.bin->IsOpen() || end > newest.bin->Size())
            return false;
    }

    records.reserve(newest.assets.size());
    for (const Asset& asset : newest.assets) {
        auto record = std::make_unique<OutputAssetRecord>();
        record->typeId = asset.typeId;
        record->instanceId = asset.instanceId;
        record->typeHash = asset.typeHash;
        record->instanceHash = asset.instanceHash;
        record->refCount = asset.refCount;
        record->instanceSize = asset.instanceSize;
        record->relocSize = asset.relocSize;
        record->importsSize = asset.importsSize;
        record->extra = asset.extra;
        if (asset.refs)
            record->refs.assign(asset.refs, asset.refs + asset.refCount);
        record->name = asset.name ? asset.name : "";
        record->source = asset.source ? asset.source : "";
        record->data = asset.instanceSize ? data.get() + (asset.binPosition - first) : nullptr;
        record->relo = asset.relo;
        record->imports = asset.imports;
        records.push_back(std::move(record));
    }
    return true;
}

std::unique_ptr<OutputAssetRecord> LooseRecord(const formats::LooseAssetView& loose)
{
    auto record = std::make_unique<OutputAssetRecord>();
    record->typeId = loose.typeId;
    record->instanceId = loose.instanceId;
    record->typeHash = loose.typeHash;
    record->instanceHash = loose.instanceHash;
    record->refCount = static_cast<std::uint32_t>(loose.references.size());
    record->instanceSize = static_cast<std::uint32_t>(loose.instanceData.size());
    record->relocSize = static_cast<std::uint32_t>(loose.relocationBlock.size());
    record->importsSize = static_cast<std::uint32_t>(loose.importBlock.size());
    for (const formats::LooseReference& reference : loose.references)
        record->refs.push_back({reference.typeId, reference.instanceId});
    record->name = PoolText(loose.name);
    record->source = PoolText(loose.sourceName);
    record->data = loose.instanceData.data();
    record->relo = loose.relocationBlock.data();
    record->imports = loose.importBlock.data();
    return record;
}

void RetypePlaceholders(std::vector<std::unique_ptr<OutputAssetRecord>>& streamRecords,
                        const std::vector<std::unique_ptr<OutputAssetRecord>>& looseRecords)
{
    // The last loose record of each instance id decides, so later ones overwrite earlier ones.
    std::unordered_map<std::uint32_t, std::uint32_t> retypeTo;
    for (const auto& loose : looseRecords)
        if (loose->typeId == formats::UnlinkedArtAssetType ||
            loose->typeId == formats::ContainerAssetType ||
            loose->typeId == formats::CompositeArtAssetType)
            retypeTo[loose->instanceId] = loose->typeId;
    if (retypeTo.empty())
        return;
    for (auto& record : streamRecords)
        for (AssetReference& reference : record->refs)
            if (reference.typeId == formats::PlaceholderReferenceType) {
                const auto match = retypeTo.find(reference.instanceId);
                if (match != retypeTo.end())
                    reference.typeId = match->second;
            }
}

namespace {

// The hash of a text, built from its last byte to its first, so that the hashes of all tails of
// a text come out of one pass over it.
constexpr std::uint64_t HashFactor = 0x100000001B3;

std::uint64_t TailHash(std::uint64_t hashOfRest, std::uint8_t byte)
{
    return (hashOfRest + byte + 1) * HashFactor;
}

std::uint32_t Folded(std::uint64_t hash)
{
    return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

std::size_t SlotOf(std::uint32_t hash, std::size_t slots)
{
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & (slots - 1);
}

}  // namespace

bool SourcePool::Matches(const Tail& tail, std::uint32_t hash, std::string_view text) const
{
    const std::size_t position = tail.start - 1;
    return tail.hash == hash && position + text.size() < pool_.size() &&
           pool_[position + text.size()] == 0 &&
           std::equal(text.begin(), text.end(), pool_.begin() + position);
}

void SourcePool::Insert(const Tail& tail)
{
    std::size_t slot = SlotOf(tail.hash, tails_.size());
    while (tails_[slot].used())
        slot = (slot + 1) & (tails_.size() - 1);
    tails_[slot] = tail;
    ++used_;
}

void SourcePool::Grow()
{
    std::vector<Tail> old = std::move(tails_);
    tails_.assign(std::max<std::size_t>(1024, old.size() * 2), Tail{});
    used_ = 0;
    for (const Tail& tail : old)
        if (tail.used())
            Insert(tail);
}

std::size_t SourcePool::Probe(std::uint32_t hash, std::string_view tail) const
{
    std::size_t slot = SlotOf(hash, tails_.size());
    while (tails_[slot].used() && !Matches(tails_[slot], hash, tail))
        slot = (slot + 1) & (tails_.size() - 1);
    return slot;
}

std::uint32_t SourcePool::Place(std::string_view text)
{
    text = PoolText(text);
    // tailHashes_[length] is the hash of the text's tail of that length.
    tailHashes_.assign(1, 0);
    for (auto byte = text.rbegin(); byte != text.rend(); ++byte)
        tailHashes_.push_back(TailHash(tailHashes_.back(), static_cast<std::uint8_t>(*byte)));
    if (tails_.empty())
        Grow();
    const Tail& known = tails_[Probe(Folded(tailHashes_.back()), text)];
    if (known.used())
        return known.start - 1;

    // A text and its zero byte can only stand in the pool as the tail of a stored text, so
    // indexing every tail at its first position finds what a byte search would. The tails of a
    // known tail are known too: only the tails longer than the longest known one are new.
    const auto position = static_cast<std::uint32_t>(pool_.size());
    AppendText(pool_, text);
    for (std::size_t length = text.size() + 1; length-- > 0;) {
        if (2 * (used_ + 1) > tails_.size())
            Grow();
        const std::uint32_t hash = Folded(tailHashes_[length]);
        Tail& slot = tails_[Probe(hash, text.substr(text.size() - length))];
        if (slot.used())
            break;
        slot = {hash, position + static_cast<std::uint32_t>(text.size() - length) + 1};
        ++used_;
    }
    return position;
}

bool BuildOutput(ManifestHeader header, const std::vector<ReferencedManifest>& referencedManifests,
                 std::vector<std::unique_ptr<OutputAssetRecord>> looseRecords,
                 std::vector<std::unique_ptr<OutputAssetRecord>> streamRecords, FuseOutput& output)
{
    header.version = OutputVersion;
    header.schema = ManifestSchemaValue;
    std::uint64_t assetCount = 0;
    std::uint64_t totalInstanceBytes = 0;
    output.records = std::move(looseRecords);
    for (auto& record : streamRecords)
        output.records.push_back(std::move(record));
    for (const auto& record : output.records) {
        ++assetCount;
        totalInstanceBytes += record->instanceSize;
        RaiseLargest(header, *record);
        output.manifest.assets.push_back(record.get());
    }

    SourcePool sources(output.sourcePool);
    for (OutputAssetRecord* record : output.manifest.assets) {
        record->refOffset = static_cast<std::uint32_t>(output.referencePool.size());
        for (const AssetReference& reference : record->refs)
            for (std::uint32_t word : {reference.typeId, reference.instanceId})
                for (int shift = 0; shift < 32; shift += 8)
                    output.referencePool.push_back(static_cast<std::uint8_t>(word >> shift));
        record->nameOffset = static_cast<std::uint32_t>(output.namePool.size());
        AppendText(output.namePool, PoolText(record->name));
        record->sourceOffset = sources.Place(record->source);
        if (output.referencePool.size() > Largest32 || output.namePool.size() > Largest32 ||
            output.sourcePool.size() > Largest32)
            return false;
    }

    // The records take again exactly the bytes the stream declared for them: a pool that held
    // more than its records (or a last name without its zero byte) keeps its declared size, so
    // the pools behind it stay where the header says.
    for (const ReferencedManifest& referenced : referencedManifests) {
        output.referencedManifestPool.push_back(referenced.isFlagged ? 2 : 1);
        AppendText(output.referencedManifestPool, referenced.name);
    }
    output.referencedManifestPool.resize(header.referencedManifestBytes, 0);
    output.manifest.referencedManifests = referencedManifests;

    if (assetCount > Largest32 || totalInstanceBytes + 4 > Largest32)
        return false;
    header.assetCount = static_cast<std::uint32_t>(assetCount);
    header.totalInstanceBytes = static_cast<std::uint32_t>(totalInstanceBytes);
    header.referencePoolBytes = static_cast<std::uint32_t>(output.referencePool.size());
    header.namePoolBytes = static_cast<std::uint32_t>(output.namePool.size());
    header.sourcePoolBytes = static_cast<std::uint32_t>(output.sourcePool.size());
    output.manifest.header = header;
    return true;
}

}  // namespace orvkit::tools
