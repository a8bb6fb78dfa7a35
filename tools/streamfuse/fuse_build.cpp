#include "fuse_build.h"

#include "base/byte_writer.h"
#include "formats/loose_asset/asset_types.h"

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

bool TakeStreamAssets(Manifest& stream, const std::string& bin,
                      std::vector<std::unique_ptr<OutputAssetRecord>>& records, StreamData& data,
                      ManifestHeader& header)
{
    if (stream.streams.empty())
        return false;
    ManifestStream& newest = *stream.streams.back();
    header = newest.header;

    // Nothing is read here: the new .bin copies each run from the file, and a run that is no
    // longer all there then (the file cut meanwhile) fails the copy, so no byte that was not
    // read is ever written.
    const std::uint64_t binSize = newest.bin && newest.bin->IsOpen() ? newest.bin->Size() : 0;
    for (const Asset& asset : newest.assets)
        if (asset.instanceSize != 0 &&
            (asset.file != newest.bin ||
             std::uint64_t(asset.binPosition) + asset.instanceSize > binSize))
            return false;
    data.bin = bin;
    data.positions.clear();
    data.positions.reserve(newest.assets.size());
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
        data.positions.push_back(asset.binPosition);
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

std::size_t SlotOf(std::uint64_t hash, std::size_t slots)
{
    return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15ull) >> 32) & (slots - 1);
}

}  // namespace

SourcePool::SourcePool(std::vector<std::uint8_t>& pool, const std::vector<std::string_view>& texts)
    : pool_(pool)
{
    // At most half full, so that probes stay short; no text is added later.
    std::size_t slots = 1024;
    while (slots < 2 * texts.size())
        slots *= 2;
    slots_.assign(slots, Slot{});
    slotOf_.reserve(texts.size());
    for (std::string_view text : texts) {
        text = PoolText(text);
        std::uint64_t hash = 0;
        for (auto byte = text.rbegin(); byte != text.rend(); ++byte)
            hash = TailHash(hash, static_cast<std::uint8_t>(*byte));
        const std::size_t slot = Find(hash, text);
        if (slots_[slot].text == 0) {
            distinct_.push_back(text);
            slots_[slot] = {hash, static_cast<std::uint32_t>(distinct_.size()), Unplaced};
        }
        slotOf_.push_back(static_cast<std::uint32_t>(slot));
    }
}

void SourcePool::HashTails(std::string_view text)
{
    tailHashes_.assign(1, 0);
    for (auto byte = text.rbegin(); byte != text.rend(); ++byte)
        tailHashes_.push_back(TailHash(tailHashes_.back(), static_cast<std::uint8_t>(*byte)));
}

std::size_t SourcePool::Find(std::uint64_t hash, std::string_view text) const
{
    std::size_t slot = SlotOf(hash, slots_.size());
    while (slots_[slot].text != 0 &&
           (slots_[slot].hash != hash || distinct_[slots_[slot].text - 1] != text))
        slot = (slot + 1) & (slots_.size() - 1);
    return slot;
}

std::uint32_t SourcePool::Place(std::size_t index)
{
    const Slot& own = slots_[slotOf_[index]];
    if (own.position != Unplaced)
        return own.position;

    // A text and its zero byte can only stand in the pool as the tail of a stored text, and the
    // first stored text that ends in it holds its first occurrence: storing a text gives every
    // text still waiting that is a tail of it that position. A tail already placed was placed
    // with all of its own tails, so the walk stops there.
    const std::string_view text = distinct_[own.text - 1];
    HashTails(text);
    const auto position = static_cast<std::uint32_t>(pool_.size());
    AppendText(pool_, text);
    for (std::size_t length = text.size() + 1; length-- > 0;) {
        Slot& slot = slots_[Find(tailHashes_[length], text.substr(text.size() - length))];
        if (slot.text == 0)
            continue;
        if (slot.position != Unplaced)
            break;
        slot.position = position + static_cast<std::uint32_t>(text.size() - length);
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
    std::uint64_t referenceBytes = 0, nameBytes = 0;
    output.manifest.assets.reserve(output.records.size());
    for (const auto& record : output.records) {
        ++assetCount;
        totalInstanceBytes += record->instanceSize;
        RaiseLargest(header, *record);
        output.manifest.assets.push_back(record.get());
        referenceBytes += 8 * record->refs.size();
        nameBytes += record->name.size() + 1;
    }
    if (referenceBytes > Largest32 || nameBytes > Largest32)
        return false;
    output.referencePool.reserve(referenceBytes);
    output.namePool.reserve(nameBytes);

    std::vector<std::string_view> sourceTexts;
    sourceTexts.reserve(output.manifest.assets.size());
    for (const OutputAssetRecord* record : output.manifest.assets)
        sourceTexts.push_back(record->source);
    SourcePool sources(output.sourcePool, sourceTexts);
    for (std::size_t i = 0; i < output.manifest.assets.size(); ++i) {
        OutputAssetRecord* record = output.manifest.assets[i];
        record->refOffset = static_cast<std::uint32_t>(output.referencePool.size());
        base::ByteWriter references(output.referencePool);
        for (const AssetReference& reference : record->refs) {
            references.u32le(reference.typeId);
            references.u32le(reference.instanceId);
        }
        record->nameOffset = static_cast<std::uint32_t>(output.namePool.size());
        AppendText(output.namePool, PoolText(record->name));
        record->sourceOffset = sources.Place(i);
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
