// The layout of a .const file, one description for the library's writer and the movie walk's
// reader: a 32-byte head, the table of items right after it, then the texts of the text items.
#ifndef ORVKIT_FORMATS_QEL_CONST_LAYOUT_H
#define ORVKIT_FORMATS_QEL_CONST_LAYOUT_H

#include <cstdint>

namespace orvkit::formats::const_layout {

// The head: its text, then three words.
inline constexpr char HeadText[20] = "Qel constant file\x1A\0";
inline constexpr std::uint32_t MovieOffsetAt = 20;  // of the Movie record in the .qel file
inline constexpr std::uint32_t ItemCountAt = 24;
inline constexpr std::uint32_t ItemTableAt = 28;  // written as HeadSize, never read
inline constexpr std::uint32_t HeadSize = 32;

// One item: its type, then its value; the value of a text item is the offset of its
// zero-terminated text in the file.
inline constexpr std::uint32_t ItemSize = 8;
inline constexpr std::uint32_t ItemTypeAt = 0;
inline constexpr std::uint32_t ItemValueAt = 4;
inline constexpr std::uint32_t TextItem = 1;

}  // namespace orvkit::formats::const_layout

#endif
