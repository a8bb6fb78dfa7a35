// Relocation and linking of loaded assets. The stored bytes are never changed: each relocated
// or linked word is recorded beside them with where it points, and StreamResolveWord follows it.
#include "base/byte_reader.h"
#include "library_boundary.h"
#include "orvkit/orvkit.h"

#include <new>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint32_t RelocationEnd = 0xFFFFFFFF;

bool WordFits(uint32_t offset, uint32_t size)
{
    // The sum needs 64 bits: offset 0xFFFFFFFE plus 4 would wrap to 2 in 32 bits and seem to fit.
    return uint64_t(offset) + 4 <= size;
}

uint32_t WordAt(const uint8_t* bytes, uint32_t index)
{
    return orvkit::base::LoadU32le(bytes + 4 * uint64_t(index));
}

// Records that word i of the asset's import block now points at target's data.
void LinkSlot(Asset& asset, uint32_t i, const Asset& target)
{
    LoadedAssetData* data = asset.loadedData;
    // A reference beyond the import block has no slot: with importsSize 8, references 0 and 1 can
    // be linked and reference 2 is passed over.
    if (!data || !WordFits(4 * i, asset.importsSize) || !target.loadedData)
        return;
    // The import word is itself a byte offset into this asset's own data, naming the word that is
    // to point at the target.
    uint32_t slot = WordAt(asset.imports, i);
    if (!WordFits(slot, data->size))
        return;
    data->words.insert_or_assign(slot, AssetWordTarget{target.data, target.loadedData->size, 0});
}

}  // namespace

static void StreamParseRelocationsUnguarded(Asset* asset)
{
    if (!asset || !asset->loaded || !asset->loadedData || asset->relocSize == 0)
        return;
    LoadedAssetData& data = *asset->loadedData;
    // The relocations are recorded once per loaded block. A second pass would put the stored
    // offsets back over words that LinkSlot has since pointed at other assets.
    if (data.relocated)
        return;
    data.relocated = true;
    for (uint32_t i = 0; i < asset->relocSize / 4; ++i) {
        uint32_t offset = WordAt(asset->relo, i);
        if (offset == RelocationEnd)
            break;
        if (!WordFits(offset, data.size))
            continue;
        // The stored word counts from the start of the same asset's data. It is recorded as it
        // stands; its range is tested only when StreamResolveWord follows it.
        uint32_t stored = orvkit::base::LoadU32le(data.bytes.get() + offset);
        data.words.insert_or_assign(offset, AssetWordTarget{data.bytes.get(), data.size, stored});
    }
}

void StreamParseRelocations(Asset* asset)
{
    orvkit::Guarded([&] { StreamParseRelocationsUnguarded(asset); });
}

static int StreamParseImportsUnguarded(Asset* asset, Manifest* manifest)
{
    if (!asset || !manifest)
        return 0;
    try {
        // Depth first, on a stack of its own so that long chains of references cannot exhaust
        // the thread's stack; each asset is entered once per call.
        struct Visit {
            Asset* asset;
            uint32_t next;  // the reference being resolved
        };
        std::vector<Visit> stack;
        std::unordered_set<const Asset*> entered;
        auto enter = [&](Asset* a) {
            entered.insert(a);
            StreamParseRelocations(a);
            stack.push_back(Visit{a, 0});
        };
        // The starting asset is not loaded here. Without loaded data its own slots are passed
        // over, though its references are still followed.
        enter(asset);
        while (!stack.empty()) {
            Visit& frame = stack.back();
            Asset& current = *frame.asset;
            if (frame.next >= current.refCount) {
                stack.pop_back();
                if (!stack.empty()) {
                    // The parent's next was left on the reference that led to this child, so it
                    // still names the slot to link. Only then does it move on.
                    Visit& parent = stack.back();
                    LinkSlot(*parent.asset, parent.next, current);
                    ++parent.next;
                }
                continue;
            }
            const AssetReference& reference = current.refs[frame.next];
            Asset* target = StreamFindAsset(manifest, reference.typeId, reference.instanceId);
            // A reference that the newest stream does not list ends the whole call with 0; links
            // recorded up to here stay.
            if (!target)
                return 0;
            // Such a target leaves its slot unlinked without failing the call. The type is tested
            // first, so assets of that type are not even loaded.
            if (target->typeId == UnlinkedArtAssetType || !StreamLoad(target)) {
                ++frame.next;
                continue;
            }
            // The target may still be on the stack, as when A refers to B and B back to A. Its
            // data is already loaded, so it can be linked at once, and the cycle ends here.
            if (entered.count(target)) {
                LinkSlot(current, frame.next, *target);
                ++frame.next;
                continue;
            }
            enter(target);
        }
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int StreamParseImports(Asset* asset, Manifest* manifest)
{
    return orvkit::Guarded<int>(0, [&] { return StreamParseImportsUnguarded(asset, manifest); });
}

static const uint8_t* StreamResolveWordUnguarded(const Asset* asset, uint32_t wordOffset,
                                                 uint32_t length)
{
    if (!asset || !asset->loaded || !asset->loadedData)
        return nullptr;
    const auto& words = asset->loadedData->words;
    auto word = words.find(wordOffset);
    if (word == words.end())
        return nullptr;
    const AssetWordTarget& target = word->second;
    // The whole range must lie inside the target: with size 64 and offset 60, a length of 4 is
    // answered and 5 gives null.
    if (uint64_t(target.offset) + length > target.size)
        return nullptr;
    return target.bytes + target.offset;
}

const uint8_t* StreamResolveWord(const Asset* asset, uint32_t wordOffset, uint32_t length)
{
    return orvkit::Guarded<const uint8_t*>(
        nullptr, [&] { return StreamResolveWordUnguarded(asset, wordOffset, length); });
}
