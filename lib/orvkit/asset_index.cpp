#include "asset_index.h"

namespace {

uint64_t Key(uint32_t typeId, uint32_t instanceId)
{
    return uint64_t(typeId) << 32 | instanceId;
}

// Spreads the key's bits over the whole word (the finaliser of a well-known 64-bit hash), so
// that ids in sequence do not crowd together.
size_t Spread(uint64_t key)
{
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    key *= 0xC4CEB9FE1A85EC53ull;
    key ^= key >> 33;
    return static_cast<size_t>(key);
}

}  // namespace

AssetIndex::AssetIndex(const std::vector<Asset>& assets)
{
    size_t capacity = 16;
    while (capacity < 2 * assets.size())
        capacity *= 2;
    slots_.resize(capacity);
    mask_ = capacity - 1;
    for (size_t position = 0; position < assets.size(); ++position) {
        uint64_t key = Key(assets[position].typeId, assets[position].instanceId);
        for (size_t at = Spread(key) & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.positionPlusOne == 0) {
                slot.key = key;
                slot.positionPlusOne = static_cast<uint32_t>(position + 1);
                break;
            }
            if (slot.key == key)
                break;   // the first record with these ids stays
        }
    }
}

size_t AssetIndex::Find(uint32_t typeId, uint32_t instanceId) const
{
    uint64_t key = Key(typeId, instanceId);
    for (size_t at = Spread(key) & mask_;; at = (at + 1) & mask_) {
        const Slot& slot = slots_[at];
        if (slot.positionPlusOne == 0)
            return NotFound;
        if (slot.key == key)
            return slot.positionPlusOne - 1;
    }
}
