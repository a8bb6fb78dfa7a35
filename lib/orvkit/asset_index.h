// The first asset of each (type id, instance id) of one stream, found in constant time: an
// open-addressing table over positions in the stream's asset array.
#ifndef ORVKIT_ASSET_INDEX_H
#define ORVKIT_ASSET_INDEX_H

#include <cstdint>
#include "orvkit/orvkit.h"

#include <cstddef>
#include <vector>

class AssetIndex {
public:
    explicit AssetIndex(const std::vector<Asset>& assets);

    // The position in the asset array of the first asset with both ids, or NotFound.
    static constexpr size_t NotFound = SIZE_MAX;
    size_t Find(uint32_t typeId, uint32_t instanceId) const;

private:
    struct Slot {
        uint32_t typeId = 0;
        uint32_t instanceId = 0;
        uint32_t positionPlusOne = 0;  // 0: an empty slot
    };
    size_t Home(uint32_t typeId, uint32_t instanceId) const;
    size_t Region(size_t home) const;

    std::vector<Slot> slots_;
};

#endif
