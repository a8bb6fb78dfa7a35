#include "asset_index.h"

namespace {

// Spreads the ids' bits over a 32-bit word (the finaliser of a well-known 64-bit hash), so
// that ids in sequence do not crowd together.
uint32_t Spread(uint32_t typeId, uint32_t instanceId)
{
    uint64_t key = uint64_t(typeId) << 32 | instanceId;
    key ^= key >> 33;
    key *= 0xFF51AFD7ED558CCDull;
    key ^= key >> 33;
    key *= 0xC4CEB9FE1A85EC53ull;
    key ^= key >> 33;
    return static_cast<uint32_t>(key);
}

// The table is filled region by region: the assets are first sorted, stably, by the region
// of the table they hash to, so that the writes stay inside a cache-sized part of it at a time.
constexpr size_t Regions = 1024;

}  // namespace

AssetIndex::AssetIndex(const std::vector<Asset>& assets)
{
    // Two thirds full at most: short probe runs in a table small enough to stay in cache.
    slots_.resize(assets.size() + assets.size() / 2 + 16);

    struct Pending {
        uint32_t typeId;
        uint32_t instanceId;
        uint32_t home;
        uint32_t position;
    };
    std::vector<size_t> regionStart(Regions + 1, 0);
    std::vector<uint32_t> homes(assets.size());
    for (size_t i = 0; i < assets.size(); ++i) {
        homes[i] = static_cast<uint32_t>(Home(assets[i].typeId, assets[i].instanceId));
        ++regionStart[Region(homes[i]) + 1];
    }
    for (size_t r = 0; r < Regions; ++r)
        regionStart[r + 1] += regionStart[r];
    std::vector<Pending> sorted(assets.size());
    for (size_t i = 0; i < assets.size(); ++i)
        sorted[regionStart[Region(homes[i])]++] =
            Pending{assets[i].typeId, assets[i].instanceId, homes[i], static_cast<uint32_t>(i)};

    for (const Pending& asset : sorted) {
        for (size_t at = asset.home;; at = at + 1 == slots_.size() ? 0 : at + 1) {
            Slot& slot = slots_[at];
            if (slot.positionPlusOne == 0) {
                slot = Slot{asset.typeId, asset.instanceId, asset.position + 1};
                break;
            }
            if (slot.typeId == asset.typeId && slot.instanceId == asset.instanceId)
                break;  // the first record with these ids stays
        }
    }
}

size_t AssetIndex::Home(uint32_t typeId, uint32_t instanceId) const
{
    // Maps the hash onto [0, slot count) by a multiplication in place of a division.
    return static_cast<size_t>((uint64_t(Spread(typeId, instanceId)) * slots_.size()) >> 32);
}

size_t AssetIndex::Region(size_t home) const
{
    return static_cast<size_t>(uint64_t(home) * Regions / slots_.size());
}

size_t AssetIndex::Find(uint32_t typeId, uint32_t instanceId) const
{
    for (size_t at = Home(typeId, instanceId);; at = at + 1 == slots_.size() ? 0 : at + 1) {
        const Slot& slot = slots_[at];
        if (slot.positionPlusOne == 0)
            return NotFound;
        if (slot.typeId == typeId && slot.instanceId == instanceId)
            return slot.positionPlusOne - 1;
    }
}
