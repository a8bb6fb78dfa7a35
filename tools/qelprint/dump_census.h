// The census of the dump: what the walk reads, and what the dump prints beyond it from other
// files (the texts of the constant table, the geometry files of shapes, the image map's lines).
#ifndef QELPRINT_DUMP_CENSUS_H
#define QELPRINT_DUMP_CENSUS_H

#include <cstdint>
#include <unordered_map>

#include "formats/qel/walk_census.h"
#include "movie_dump.h"

namespace orvkit::tools {

class DumpCensus : public formats::WalkCensus {
public:
    DumpCensus(const DumpInput& input, uint64_t limit);

    void OnShape(uint32_t slot, const formats::Shape& shape) override;
    void OnImage(uint32_t slot, const formats::Image& image) override;

protected:
    uint64_t ToolBytes(const formats::Action& action) override;

private:
    const DumpInput& in_;
    // The longest text that a constant-table entry prints, which every pool or push entry is
    // counted at.
    uint64_t longestConstant_ = 0;
    std::unordered_map<uint32_t, uint64_t> geometrySizes_;
};

}  // namespace orvkit::tools

#endif
