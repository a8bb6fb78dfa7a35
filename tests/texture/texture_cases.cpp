/*
 * Builds the table that pairs each image file with the texture expected from it. The files come
 * from DdsFile and TgaFile, while the expected levels are written out as separate texel lists or
 * reuse the very bytes put in the file where these should pass through unchanged. The cases follow
 * the same rules: each side grows to a power of two, the image keeps the top-left corner with
 * zeros beside and below it, and a level the file lacks is the top-left corner of the level above.
 * The small helpers here only pack texels, blocks and levels into bytes.
 */
#include "texture/texture_cases.h"

#include "support/texture_files.h"

namespace orvtest {
namespace {

// These are compared with the texture's format cast to a number, so they must equal the graphics
// library's values; the two compressed ones are the four-character codes as little-endian words.
constexpr uint32_t A8R8G8B8 = 21, X8R8G8B8 = 22, R5G6B5 = 23;
constexpr uint32_t Dxt1 = 0x31545844, Dxt5 = 0x35545844;

// Puts levels or blocks end to end with no padding, the way a DDS file holds them, so the order of
// the parts matters.
Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes U16Texels(std::initializer_list<uint16_t> texels)
{
    Bytes out;
    for (const uint16_t texel : texels)
        AppendU16le(out, texel);
    return out;
}

}  // namespace

// 0xF800 gives 00 F8 and six zero bytes. For colour 0 both end colours are equal, which selects
// the other block mode, but index 0 still reads colour0.
Bytes SolidDxt1Block(uint16_t colour)
{
    // colour0 above colour1 selects four-colour blocks; index 0 everywhere is colour0.
    Bytes block;
    AppendU16le(block, colour);
    AppendU16le(block, 0);
    AppendU32le(block, 0);
    return block;
}

// Sixteen bytes: eight of alpha, where index 0 picks alpha0 and makes the block opaque, then eight
// of colour.
Bytes SolidDxt5Block(uint16_t colour)
{
    // alpha0 255, alpha1 0, every alpha index 0; then a DXT1 colour block.
    return Join({{0xFF, 0x00, 0, 0, 0, 0, 0, 0}, SolidDxt1Block(colour)});
}

// Width and height in a case are those of the texture, not of the image, and the levels must run
// down to 1 x 1, because the tests compare the level count: a longer side of 8 needs four. Each
// image must also end with its last needed byte, since one test cuts every file at each length and
// expects a refusal.
std::vector<TextureCase> TextureCases()
{
    std::vector<TextureCase> cases;

    // The alphas differ, and one texel has colour but alpha 0, so a lost alpha or a cleared colour
    // would show. The width of 3 grows to 4, which puts one zero after each row of three.
    const std::vector<uint32_t> small = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                         0x80FFFFFF, 0x00123456, 0xFF808080};
    cases.push_back({"32-bit TGA 3 x 2 from the top",
                     TgaFile(3, 2, 32, TgaOrigin::TopLeft, false, ArgbTexels(small)),
                     A8R8G8B8,
                     4,
                     2,
                     {ArgbTexels({0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0, 0x80FFFFFF, 0x00123456,
                                  0xFF808080, 0}),
                      ArgbTexels({0xFFFF0000, 0xFF00FF00}), ArgbTexels({0xFFFF0000})}});

    // Packs to 0x82 with one texel and 0x01 with two, 14 bytes in place of 20. The fourth texel is
    // a zero of the image itself; only the last three of level 0 are padding. Keep "run-length" in
    // the name: the test that cuts files searches for it to allow a shortened file of this kind to
    // be accepted.
    cases.push_back({"run-length coded 32-bit TGA 5 x 1 from the bottom",
                     TgaFile(5, 1, 32, TgaOrigin::BottomLeft, true,
                             ArgbTexels({0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0, 0x7F102030})),
                     A8R8G8B8,
                     8,
                     1,
                     {ArgbTexels({0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0, 0x7F102030, 0, 0, 0}),
                      ArgbTexels({0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0}),
                      ArgbTexels({0xFF0000FF, 0xFF0000FF}), ArgbTexels({0xFF0000FF})}});

    // Rows of 0x0000RRCC: row R, column C.
    const std::vector<uint32_t> rgb = {0x0101, 0x0102, 0x0103, 0x0104, 0x0105,
                                       0x0201, 0x0202, 0x0203, 0x0204, 0x0205,
                                       0x0301, 0x0302, 0x0303, 0x0304, 0x0305};
    // The file stores row 3 first, and the expected level has row 1 on top again, so a missed flip
    // shows in the row byte. Both sides grow, 5 to 8 and 3 to 4, which adds three columns and a
    // whole row of zeros. The fourth byte of each widened texel is 0.
    cases.push_back({"24-bit TGA 5 x 3 from the bottom",
                     TgaFile(5, 3, 24, TgaOrigin::BottomLeft, false, RgbTexels(rgb)),
                     X8R8G8B8,
                     8,
                     4,
                     {ArgbTexels({0x0101, 0x0102, 0x0103, 0x0104, 0x0105, 0, 0, 0,  //
                                  0x0201, 0x0202, 0x0203, 0x0204, 0x0205, 0, 0, 0,  //
                                  0x0301, 0x0302, 0x0303, 0x0304, 0x0305, 0, 0, 0,  //
                                  0,      0,      0,      0,      0,      0, 0, 0}),
                      ArgbTexels({0x0101, 0x0102, 0x0103, 0x0104, 0x0201, 0x0202, 0x0203, 0x0204}),
                      ArgbTexels({0x0101, 0x0102}), ArgbTexels({0x0101})}});

    const Bytes square = ArgbTexels({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004,  //
                                     0xFF000005, 0xFF000006, 0xFF000007, 0xFF000008,  //
                                     0x00000009, 0x0000000A, 0x0000000B, 0x0000000C,  //
                                     0x8000000D, 0x8000000E, 0x8000000F, 0x80000010});
    // Unlike any texels of the square, so a level rebuilt from the one above could not pass for
    // the level stored in the file.
    const Bytes half = ArgbTexels({0xFFAA0000, 0xFFBB0000, 0xFFCC0000, 0xFFDD0000});
    const Bytes dot = ArgbTexels({0xFF00EE00});
    cases.push_back({"DDS A8R8G8B8 4 x 4 with all its levels",
                     DdsFile(DdsArgb8, 4, 4, 3, Join({square, half, dot})),
                     A8R8G8B8,
                     4,
                     4,
                     {square, half, dot}});
    // A count of 0 also leaves the count's flag off, yet the file is read as holding one level.
    // Level 1 is the 2 x 2 corner, texels 1, 2, 5 and 6, and not every second texel, which would
    // give 1, 3, 9 and 11.
    cases.push_back({"DDS A8R8G8B8 4 x 4 with level 0 alone",
                     DdsFile(DdsArgb8, 4, 4, 0, square),
                     A8R8G8B8,
                     4,
                     4,
                     {square, ArgbTexels({0xFF000001, 0xFF000002, 0xFF000005, 0xFF000006}),
                      ArgbTexels({0xFF000001})}});

    // The fourth bytes are set in the file; texels that are converted lose them.
    const Bytes wide =
        ArgbTexels({0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005,
                    0xFF000006,  //
                    0xFF000007, 0xFF000008, 0xFF000009, 0xFF00000A, 0xFF00000B,
                    0xFF00000C,  //
                    0xFF00000D, 0xFF00000E, 0xFF00000F, 0xFF000010, 0xFF000011,
                    0xFF000012,  //
                    0xFF000013, 0xFF000014, 0xFF000015, 0xFF000016, 0xFF000017, 0xFF000018});
    // Numbered from 0x0101 to tell the stored level from a corner of level 0. It is 3 x 2 and is
    // padded to 4 x 2 by itself; levels 2 and 3 are then cut from it, not from level 0.
    const Bytes wideHalf = ArgbTexels({0xFF000101, 0xFF000102, 0xFF000103,  //
                                       0xFF000104, 0xFF000105, 0xFF000106});
    cases.push_back({"DDS X8R8G8B8 6 x 4 with two levels",
                     DdsFile(DdsXrgb8, 6, 4, 2, Join({wide, wideHalf})),
                     X8R8G8B8,
                     8,
                     4,
                     {ArgbTexels({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0,  //
                                  0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0, 0,  //
                                  0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0, 0,  //
                                  0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0, 0}),
                      ArgbTexels({0x0101, 0x0102, 0x0103, 0, 0x0104, 0x0105, 0x0106, 0}),
                      ArgbTexels({0x0101, 0x0102}), ArgbTexels({0x0101})}});

    // The sides are already powers of two, so the only change is from three bytes a texel to four.
    cases.push_back(
        {"DDS R8G8B8 2 x 2 with both levels",
         DdsFile(
             DdsRgb8, 2, 2, 2,
             Join({RgbTexels({0x112233, 0x445566, 0x778899, 0xAABBCC}), RgbTexels({0xDDEEFF})})),
         X8R8G8B8,
         2,
         2,
         {ArgbTexels({0x112233, 0x445566, 0x778899, 0xAABBCC}), ArgbTexels({0xDDEEFF})}});

    // Sixteen-bit texels keep their format, and the missing 2 x 1 and 1 x 1 levels are cut from
    // the first row.
    const Bytes strip = U16Texels({0xF800, 0x07E0, 0x001F, 0xFFFF, 0x1111, 0x2222, 0x3333, 0x4444});
    cases.push_back({"DDS R5G6B5 4 x 2 with level 0 alone",
                     DdsFile(DdsR5G6B5, 4, 2, 1, strip),
                     R5G6B5,
                     4,
                     2,
                     {strip, U16Texels({0xF800, 0x07E0}), U16Texels({0xF800})}});

    // Two blocks by two, row by row. The lower levels are 4 x 4, 2 x 2 and 1 x 1, and each still
    // takes one whole block, so the file holds 32 + 8 + 8 + 8 bytes of data.
    const Bytes dxtTop = Join({SolidDxt1Block(0xF800), SolidDxt1Block(0x07E0),
                               SolidDxt1Block(0x001F), SolidDxt1Block(0xFFFF)});
    cases.push_back(
        {"DDS DXT1 8 x 8 with all its levels",
         DdsFile(DdsDxt1, 8, 8, 4,
                 Join({dxtTop, SolidDxt1Block(0x8410), SolidDxt1Block(0x4208),
                       SolidDxt1Block(0x2104)})),
         Dxt1,
         8,
         8,
         {dxtTop, SolidDxt1Block(0x8410), SolidDxt1Block(0x4208), SolidDxt1Block(0x2104)}});

    cases.push_back(
        {"DDS DXT5 4 x 4 with all its levels",
         DdsFile(DdsDxt5, 4, 4, 3,
                 Join({SolidDxt5Block(0xF800), SolidDxt5Block(0x07E0), SolidDxt5Block(0x001F)})),
         Dxt5,
         4,
         4,
         {SolidDxt5Block(0xF800), SolidDxt5Block(0x07E0), SolidDxt5Block(0x001F)}});

    // Three blocks by two. The width of 12 grows to 16, so the blocks are coded anew and no bytes
    // are expected, but the five empty entries still fix the level count for 16 x 8, 8 x 4, 4 x 2,
    // 2 x 1 and 1 x 1.
    cases.push_back(
        {"DDS DXT1 12 x 8 with level 0 alone",
         DdsFile(DdsDxt1, 12, 8, 1,
                 Join({SolidDxt1Block(0xF800), SolidDxt1Block(0x07E0), SolidDxt1Block(0x001F),
                       SolidDxt1Block(0xFFE0), SolidDxt1Block(0x07FF), SolidDxt1Block(0xF81F)})),
         Dxt1,
         16,
         8,
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt}});
    return cases;
}

}  // namespace orvtest
