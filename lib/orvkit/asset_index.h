// The first asset of each (type id, instance id) of one stream, found in constant time: an
// open-addressing table over the stream's asset array, built in one pass.
#ifndef ORVKIT_ASSET_INDEX_H
#define ORVKIT_ASSET_INDEX_H

#include "orvkit/orvkit.h"

#include <cstdint>
#include <vector>

class AssetIndex {
public:
    explicit AssetIndex(const std::vector<Asset>& assets);

    // The position in the asset array of the first asset with both ids, or NotFound.
    static constexpr size_t NotFound = SIZE_MAX;
    size_t Find(uint32_t typeId, uint32_t instanceId) const;

private:
    struct Slot {
        uint64_t key = 0;
        uint32_t positionPlusOne = 0;   // 0: an empty slot
    };
    std::vector<Slot> slots_;
    size_t mask_ = 0;
};

#endif
