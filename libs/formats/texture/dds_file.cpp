/*
 * Parses and writes the 128 bytes that precede the texels of a DDS file, and locates or appends
 * the packed mip levels after them. ReadDds walks the header in file order, turns its pixel format
 * into a row of the format table through FormatOfPixels, and checks that the stated levels fit
 * before it slices them. The slices point into the caller's bytes, so those must outlive the
 * DdsImage. WriteDds takes its masks and sizes from the same table, which lets ReadDds recognise
 * the format again.
 */
#include "formats/texture/dds_file.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"

#include <algorithm>

namespace orvkit::formats {
namespace {

constexpr std::uint32_t Magic = 0x20534444;  // "DDS "
// Counted from the size field itself, so the texels start at 4 + 124 = 128.
constexpr std::uint32_t HeaderSize = 124;
constexpr std::uint32_t PixelFormatSize = 32;

// Header flags.
constexpr std::uint32_t HasCaps = 0x1;
constexpr std::uint32_t HasHeight = 0x2;
constexpr std::uint32_t HasWidth = 0x4;
constexpr std::uint32_t HasPitch = 0x8;
constexpr std::uint32_t HasPixelFormat = 0x1000;
constexpr std::uint32_t HasMipMapCount = 0x20000;
constexpr std::uint32_t HasLinearSize = 0x80000;

// Pixel format flags.
constexpr std::uint32_t AlphaPixels = 0x1;
constexpr std::uint32_t FourCc = 0x4;
constexpr std::uint32_t Rgb = 0x40;

// Caps.
constexpr std::uint32_t CapsComplex = 0x8;
constexpr std::uint32_t CapsTexture = 0x1000;
constexpr std::uint32_t CapsMipMap = 0x400000;
constexpr std::uint32_t Caps2CubeMap = 0x200;
constexpr std::uint32_t Caps2Volume = 0x200000;

struct PixelFormat {
    std::uint32_t flags, fourCc, bitCount, redMask, greenMask, blueMask, alphaMask;
};

// Maps a header's pixel format to a table row, or to null when no row agrees. The four-character
// code is tested first, so when its flag is set the masks are not looked at.
const TextureFormatInfo* FormatOfPixels(const PixelFormat& pixels)
{
    if (pixels.flags & FourCc) {
        const TextureFormatInfo* info = FindTextureFormat(pixels.fourCc);
        // The lookup also knows the plain formats by their small numbers, so a code of 21 would
        // find A8R8G8B8; only compressed rows may be named this way.
        return info && info->compressed ? info : nullptr;
    }
    if (!(pixels.flags & Rgb))
        return nullptr;
    // Without the alpha flag the stored mask counts as zero. A 32-bit image with mask 0xFF000000
    // but no flag therefore matches X8R8G8B8, not A8R8G8B8.
    const std::uint32_t alphaMask = (pixels.flags & AlphaPixels) ? pixels.alphaMask : 0;
    for (const TextureFormat format :
         {TextureFormat::R8G8B8, TextureFormat::A8R8G8B8, TextureFormat::X8R8G8B8,
          TextureFormat::R5G6B5, TextureFormat::X1R5G5B5, TextureFormat::A1R5G5B5,
          TextureFormat::A4R4G4B4}) {
        const TextureFormatInfo& info = TextureFormatOf(format);
        // Size and all four masks must agree, and no two plain rows share them all, so the order
        // of the list does not matter. R5G6B5, for example, needs 2 * 8 = 16 bits.
        if (info.unitBytes * 8 == pixels.bitCount && info.redMask == pixels.redMask &&
            info.greenMask == pixels.greenMask && info.blueMask == pixels.blueMask &&
            info.alphaMask == alphaMask)
            return &info;
    }
    return nullptr;
}

}  // namespace

bool IsDdsFile(std::span<const std::uint8_t> file)
{
    base::ByteReader reader(file);
    std::uint32_t magic = 0;
    return reader.u32le(magic) && magic == Magic;
}

std::optional<DdsImage> ReadDds(std::span<const std::uint8_t> file)
{
    base::ByteReader reader(file);
    std::uint32_t magic = 0, size = 0, flags = 0, height = 0, width = 0, pitch = 0, depth = 0;
    std::uint32_t levelCount = 0, pixelFormatSize = 0, caps = 0, caps2 = 0;
    PixelFormat pixels{};
    // The order of these reads is the layout of the header, so none can be moved. The final seek
    // passes over the remaining caps fields, after which remaining() counts texel bytes alone.
    if (!reader.u32le(magic) || magic != Magic || !reader.u32le(size) || size != HeaderSize ||
        !reader.u32le(flags) || !reader.u32le(height) || !reader.u32le(width) ||
        !reader.u32le(pitch) || !reader.u32le(depth) || !reader.u32le(levelCount) ||
        !reader.skip(11 * 4) || !reader.u32le(pixelFormatSize) ||
        pixelFormatSize != PixelFormatSize || !reader.u32le(pixels.flags) ||
        !reader.u32le(pixels.fourCc) || !reader.u32le(pixels.bitCount) ||
        !reader.u32le(pixels.redMask) || !reader.u32le(pixels.greenMask) ||
        !reader.u32le(pixels.blueMask) || !reader.u32le(pixels.alphaMask) || !reader.u32le(caps) ||
        !reader.u32le(caps2) || !reader.seek(4 + HeaderSize))
        return std::nullopt;
    if (caps2 & (Caps2CubeMap | Caps2Volume))
        return std::nullopt;
    const TextureFormatInfo* info = FormatOfPixels(pixels);
    // The plain comparison with the limit has to stay beside the rounded one: PowerOfTwoAtLeast
    // returns 0 for a side above 2^31, which would pass as small.
    if (!info || width == 0 || height == 0 || width > MaxTextureSide || height > MaxTextureSide ||
        PowerOfTwoAtLeast(width) > MaxTextureSide || PowerOfTwoAtLeast(height) > MaxTextureSide)
        return std::nullopt;

    DdsImage image;
    image.format = info->format;
    image.width = width;
    image.height = height;
    // Without a stated count the file holds level 0 alone.
    const std::uint64_t stated = (flags & HasMipMapCount) ? std::max(levelCount, 1u) : 1;
    // Every stated level must be there, also those past the end of the chain, which are 1 x 1:
    // their sizes are added up without walking them one by one.
    const std::uint32_t chain = FullChainLength(width, height);
    const std::uint64_t walked = std::min<std::uint64_t>(stated, chain);
    // A 4 x 4 DXT1 image stating 5 levels has a chain of 3, so this starts at (5 - 3) * 8 = 16 and
    // the loop adds 3 * 8, 40 bytes in all. The 64-bit sum cannot overflow even for the largest
    // 32-bit count.
    std::uint64_t needed = (stated - walked) * LevelByteSize(info->format, 1, 1);
    for (std::uint32_t level = 0; level < walked; ++level) {
        const LevelExtent extent = LevelExtentOf(width, height, level);
        needed += LevelByteSize(info->format, extent.width, extent.height);
    }
    if (needed > reader.remaining())
        return std::nullopt;
    // A texture's chain is never longer than 32 levels; what lies beyond is never used.
    const std::uint64_t kept = std::min<std::uint64_t>(stated, 32);
    // May run past the chain, where LevelExtentOf keeps giving 1 x 1. The result of reader.bytes
    // is not tested because the sum above already covers these levels.
    for (std::uint32_t level = 0; level < kept; ++level) {
        const LevelExtent extent = LevelExtentOf(width, height, level);
        std::span<const std::uint8_t> bytes;
        reader.bytes(LevelByteSize(info->format, extent.width, extent.height), bytes);
        image.levels.push_back(bytes);
    }
    return image;
}

// Expects level 0 to have the texture's own extent and the levels to be packed without padding,
// since they are appended as they are.
std::vector<std::uint8_t> WriteDds(const Texture& texture)
{
    const TextureFormatInfo& info = TextureFormatOf(texture.format);
    const auto levelCount = static_cast<std::uint32_t>(texture.levels.size());
    std::vector<std::uint8_t> out;
    base::ByteWriter writer(out);
    writer.u32le(Magic);
    writer.u32le(HeaderSize);
    writer.u32le(HasCaps | HasHeight | HasWidth | HasPixelFormat | HasMipMapCount |
                 (info.compressed ? HasLinearSize : HasPitch));
    writer.u32le(texture.height);
    writer.u32le(texture.width);
    // Compressed formats state the bytes of all of level 0, plain ones the bytes of one row. At 5
    // x 5, DXT1 gives 2 * 2 blocks * 8 = 32 and R5G6B5 gives 5 * 2 = 10; the flag written above
    // must follow the same choice.
    writer.u32le(static_cast<std::uint32_t>(
        info.compressed ? LevelByteSize(texture.format, texture.width, texture.height)
                        : LevelRowBytes(texture.format, texture.width)));
    writer.u32le(0);  // depth
    writer.u32le(levelCount);
    writer.zeros(11 * 4);
    writer.u32le(PixelFormatSize);
    // The bar binds tighter than the conditional, so the alpha flag joins Rgb only. X8R8G8B8 has
    // no alpha mask and gets no flag.
    writer.u32le(info.compressed ? FourCc : Rgb | (info.alphaMask ? AlphaPixels : 0));
    writer.u32le(info.compressed ? static_cast<std::uint32_t>(texture.format) : 0);
    writer.u32le(info.compressed ? 0 : info.unitBytes * 8);
    writer.u32le(info.redMask);
    writer.u32le(info.greenMask);
    writer.u32le(info.blueMask);
    writer.u32le(info.alphaMask);
    writer.u32le(CapsTexture | (levelCount > 1 ? CapsComplex | CapsMipMap : 0));
    // The zero caps2 marks neither a cube map nor a volume, which ReadDds would refuse.
    writer.zeros(4 * 4);  // caps2, caps3, caps4, reserved
    for (const std::vector<std::uint8_t>& level : texture.levels)
        writer.bytes(level);
    return out;
}

}  // namespace orvkit::formats
