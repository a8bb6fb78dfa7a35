// Image files of texture assets with the texture that the graphics library makes of each when
// asked for the defaults and no filtering, worked out by hand: the same table checks the
// native texture maker and, under Wine, the library itself.
#ifndef ORVTEST_TEXTURE_CASES_H
#define ORVTEST_TEXTURE_CASES_H

#include "support/byte_writer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvtest {

struct TextureCase {
    std::string name;
    Bytes image;
    uint32_t format;  // the graphics library's number
    uint32_t width, height;
    // Every level's bytes; nothing where a level is re-coded into compressed blocks, whose
    // bytes depend on the block coder.
    std::vector<std::optional<Bytes>> levels;
};

std::vector<TextureCase> TextureCases();

// A solid DXT1 block of one 5:6:5 colour, and a DXT5 block of one colour with full alpha.
Bytes SolidDxt1Block(uint16_t colour);
Bytes SolidDxt5Block(uint16_t colour);

}  // namespace orvtest

#endif
