// The records of a .qel file and their sizes in bytes, one description for the library's writer
// and the movie walk.
#ifndef ORVKIT_FORMATS_QEL_QEL_LAYOUT_H
#define ORVKIT_FORMATS_QEL_QEL_LAYOUT_H

#include <cstdint>

namespace orvkit::formats::qel_layout {

// The movie's own record, its imports and exports.
inline constexpr std::uint64_t MovieSize = 60;
inline constexpr std::uint64_t ImportSize = 16;
inline constexpr std::uint64_t ExportSize = 8;
// The characters.
inline constexpr std::uint64_t ShapeSize = 28;
inline constexpr std::uint64_t EditTextSize = 60;
inline constexpr std::uint64_t FontSize = 20;
inline constexpr std::uint64_t ButtonSize = 64;
inline constexpr std::uint64_t SpriteSize = 20;
inline constexpr std::uint64_t ImageSize = 12;
inline constexpr std::uint64_t MorphSize = 16;
inline constexpr std::uint64_t StaticTextSize = 56;
// The arrays of buttons and static texts.
inline constexpr std::uint64_t ButtonVertexSize = 8;
inline constexpr std::uint64_t ButtonTriangleSize = 6;
inline constexpr std::uint64_t ButtonRecordSize = 68;
inline constexpr std::uint64_t ButtonActionSize = 8;
inline constexpr std::uint64_t TextRecordSize = 56;
inline constexpr std::uint64_t TextGlyphSize = 8;
// Frames and their items.
inline constexpr std::uint64_t FrameEntrySize = 8;
inline constexpr std::uint64_t ActionItemSize = 8;
inline constexpr std::uint64_t FrameLabelSize = 16;
inline constexpr std::uint64_t PlaceObjectSize = 64;
inline constexpr std::uint64_t RemoveObjectSize = 8;
inline constexpr std::uint64_t BackgroundColorSize = 8;
inline constexpr std::uint64_t InitActionSize = 12;
// A placement's clip-action list: its head, then one event per handler.
inline constexpr std::uint64_t ClipHeadSize = 8;
inline constexpr std::uint64_t ClipEventSize = 12;

}  // namespace orvkit::formats::qel_layout

#endif
