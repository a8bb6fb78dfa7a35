#include "dump_census.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/native_path.h"
#include "formats/geometry/geometry_file.h"
#include "formats/qel/const_table.h"

namespace orvkit::tools {

namespace {

// The longest line that names a texture: "qel_", the movie's name, "_", a number, ".tga" and
// four numbers.
constexpr uint64_t kTextureLineBytes = 4 + 1 + 11 + 4 + 4 * 12 + 2;
// The longest number that a constant entry prints.
constexpr uint64_t kNumberBytes = 11;

}  // namespace

DumpCensus::DumpCensus(const DumpInput& input, uint64_t limit)
    : WalkCensus(input.qel, limit), in_(input), longestConstant_(kNumberBytes)
{
    for (const formats::QelConstItem& item : in_.constants.items) {
        if (item.type != formats::kConstText)
            continue;
        try {
            longestConstant_ = std::max<uint64_t>(longestConstant_,
                                                  formats::ConstText(in_.constFile, item).size());
        } catch (const formats::QelFormatError&) {
            // An entry that no action names may be damaged; the dump prints no text of it.
        }
    }
}

uint64_t DumpCensus::ToolBytes(const formats::Action& action)
{
    switch (action.form) {
    case formats::ActionForm::PushTable:
        return longestConstant_ * action.count;
    case formats::ActionForm::Byte:
        return longestConstant_;
    default:
        return 0;
    }
}

void DumpCensus::OnShape(uint32_t, const formats::Shape& shape)
{
    auto [size, first] = geometrySizes_.try_emplace(shape.geometry, 0);
    if (first) {
        std::error_code error;
        const std::uintmax_t bytes = std::filesystem::file_size(
            base::NativePath(formats::GeometryFileName(in_.base, shape.geometry)), error);
        size->second = error ? 0 : bytes;
    }
    Charge(size->second);
}

void DumpCensus::OnImage(uint32_t, const formats::Image& image)
{
    const int32_t number = int32_t(image.image);
    uint64_t lines = 0;
    if (auto rects = in_.images.rects.find(number); rects != in_.images.rects.end())
        lines += rects->second.size();
    if (auto links = in_.images.links.find(number); links != in_.images.links.end())
        lines += links->second.size();
    Charge(lines * (in_.base.size() + kTextureLineBytes));
}

}  // namespace orvkit::tools
