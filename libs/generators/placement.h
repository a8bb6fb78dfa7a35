// A placed object of a generated screen as one table row.
#ifndef ORVKIT_GENERATORS_PLACEMENT_H
#define ORVKIT_GENERATORS_PLACEMENT_H

#include "orvkit/orvkit.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvkit::tools {

struct Placement {
    std::uint32_t flags;
    std::uint32_t depth;
    std::uint32_t character;
    float rotm00, rotm01, rotm10, rotm11;
    float tx, ty;
    float ratio;
    std::optional<std::string_view> name;
    // The name position that its one clip event sets TextPosition to; none for no clip actions.
    std::optional<std::string_view> clipPosition;
};

// The placement at the end of the frame, colour 0xFFFFFFFF, unknown 0 and clip depth -1 as in
// every placement the generators make.
PlaceObject& AddPlacement(Frame& frame, const Placement& placement);

}  // namespace orvkit::tools

#endif
