/*
 * Turns the bytes of an image file into a texture with power-of-two sides and a full mip chain.
 * MakeTexture picks the reader, and BuildTexture then walks the chain from the largest level down,
 * taking its source from the file or, where the file has no such level, from the level just made.
 * MakeLevel copies a source that already fits and otherwise sends it through PlaceBlocks or
 * PlaceLevel. The levels must be made in order, since a later one may be cut from the one before
 * it.
 */
#include "formats/texture/texture_maker.h"

#include "formats/texture/dds_file.h"
#include "formats/texture/dxt_blocks.h"
#include "formats/texture/tga_file.h"

#include <algorithm>
#include <cstring>

namespace orvkit::formats {
namespace {

// A view of a source level: the bytes belong to the file, the decoded image or the texture being
// built, and must outlive it.
struct Level {
    TextureFormat format;
    LevelExtent extent;
    std::span<const std::uint8_t> bytes;
};

// The bits of a texel that carry a channel; the rest are unused and come out zero.
std::uint32_t ChannelBits(const TextureFormatInfo& info)
{
    return info.redMask | info.greenMask | info.blueMask | info.alphaMask;
}

// The source's texels at the top-left corner of the target, cut where the target is smaller,
// transparent black where it is larger.
std::vector<std::uint8_t> PlaceLevel(const Level& source, TextureFormat format, LevelExtent extent)
{
    const TextureFormatInfo& from = TextureFormatOf(source.format);
    const TextureFormatInfo& to = TextureFormatOf(format);
    // The texel keeps its bit positions on the way, so both formats must have their channels at
    // the same bits. BuildTexture ensures this by changing nothing but R8G8B8 to X8R8G8B8.
    const std::uint32_t bits = ChannelBits(to);
    std::vector<std::uint8_t> out(
        static_cast<std::size_t>(LevelByteSize(format, extent.width, extent.height)));
    const std::uint32_t width = std::min(source.extent.width, extent.width);
    const std::uint32_t height = std::min(source.extent.height, extent.height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* in =
                source.bytes.data() + (std::size_t{y} * source.extent.width + x) * from.unitBytes;
            std::uint32_t texel = 0;
            // Texels are little-endian: the bytes 10 20 30 of R8G8B8 form 0x302010 and leave as 10
            // 20 30 00 in X8R8G8B8. For X1R5G5B5 the mask 0x7FFF clears the top bit.
            for (std::uint32_t b = 0; b < from.unitBytes; ++b)
                texel |= std::uint32_t{in[b]} << (8 * b);
            texel &= bits;
            std::uint8_t* at = out.data() + (std::size_t{y} * extent.width + x) * to.unitBytes;
            for (std::uint32_t b = 0; b < to.unitBytes; ++b)
                at[b] = static_cast<std::uint8_t>(texel >> (8 * b));
        }
    }
    return out;
}

// Blocks cannot be cut or padded at an arbitrary texel, so the level is decoded, its rows are
// copied into a zeroed RGBA image of the target's extent, and that is encoded again in the same
// format.
std::vector<std::uint8_t> PlaceBlocks(const Level& source, LevelExtent extent)
{
    const std::vector<std::uint8_t> texels =
        DecodeDxtLevel(source.format, source.extent, source.bytes);
    std::vector<std::uint8_t> placed(std::size_t{extent.width} * extent.height * 4);
    const std::uint32_t width = std::min(source.extent.width, extent.width);
    const std::uint32_t height = std::min(source.extent.height, extent.height);
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(placed.data() + std::size_t{y} * extent.width * 4,
                    texels.data() + std::size_t{y} * source.extent.width * 4,
                    std::size_t{width} * 4);
    return EncodeDxtLevel(source.format, extent, placed);
}

std::vector<std::uint8_t> MakeLevel(const Level& source, TextureFormat format, LevelExtent extent)
{
    // An exact match must be taken first: it keeps the file's unused bits and spares compressed
    // blocks a lossy second encoding.
    if (source.format == format && source.extent.width == extent.width &&
        source.extent.height == extent.height)
        return {source.bytes.begin(), source.bytes.end()};
    // A compressed target implies a source of the same format, which is why PlaceBlocks is not
    // given one.
    if (TextureFormatOf(format).compressed)
        return PlaceBlocks(source, extent);
    return PlaceLevel(source, format, extent);
}

// Needs at least one source level, since level 0 has no level above to fall back on; both readers
// provide it. A 300 x 200 image holding level 0 alone becomes 512 x 256 with 10 levels, and level
// 1 is the top-left 256 x 128 of level 0.
Texture BuildTexture(TextureFormat sourceFormat, LevelExtent sourceExtent,
                     const std::vector<std::span<const std::uint8_t>>& sourceLevels)
{
    Texture texture;
    // Cards take no 24-bit textures; the loader picks the 32-bit format with an unused byte.
    texture.format = sourceFormat == TextureFormat::R8G8B8 ? TextureFormat::X8R8G8B8 : sourceFormat;
    texture.width = PowerOfTwoAtLeast(sourceExtent.width);
    texture.height = PowerOfTwoAtLeast(sourceExtent.height);
    const std::uint32_t chain = FullChainLength(texture.width, texture.height);
    for (std::uint32_t level = 0; level < chain; ++level) {
        const LevelExtent extent = LevelExtentOf(texture.width, texture.height, level);
        // A level from the file keeps the file's format and unrounded extent, while a fallback has
        // the texture's. The view of levels.back() is used up before push_back can move the
        // vector's elements.
        const Level source =
            level < sourceLevels.size()
                ? Level{sourceFormat, LevelExtentOf(sourceExtent.width, sourceExtent.height, level),
                        sourceLevels[level]}
                : Level{texture.format, LevelExtentOf(texture.width, texture.height, level - 1),
                        texture.levels.back()};
        texture.levels.push_back(MakeLevel(source, texture.format, extent));
    }
    return texture;
}

}  // namespace

std::optional<Texture> MakeTexture(std::span<const std::uint8_t> image)
{
    // DDS is tried first because it has a magic number to test. A damaged DDS file is refused here
    // and not offered to the TGA reader.
    if (IsDdsFile(image)) {
        const std::optional<DdsImage> dds = ReadDds(image);
        if (!dds)
            return std::nullopt;
        return BuildTexture(dds->format, {dds->width, dds->height}, dds->levels);
    }
    const std::optional<TgaImage> tga = ReadTga(image);
    if (!tga)
        return std::nullopt;
    // The list holds one view of tga->texels, which lives until the call returns; the texture has
    // its own copies.
    return BuildTexture(tga->format, {tga->width, tga->height}, {tga->texels});
}

}  // namespace orvkit::formats
