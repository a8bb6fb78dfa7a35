/*
 * Checks a TGA header by hand, lets stb_image decode the file, and repacks the result as
 * blue-first texels. The checks come before the decoder so that the size and kind of the image are
 * settled before memory is allocated for it. The format follows the header's bit count, not the
 * channel count that stb reports.
 */
#include "formats/texture/tga_file.h"

#include "base/byte_reader.h"

#include <stb/stb_image.h>

#include <climits>
#include <memory>

namespace orvkit::formats {
namespace {

constexpr std::uint8_t TrueColour = 2;
constexpr std::uint8_t RunLengthTrueColour = 10;
constexpr std::uint64_t HeaderSize = 18;
// One run packet covers at most this many texels.
constexpr std::uint64_t LongestRun = 128;

}  // namespace

std::optional<TgaImage> ReadTga(std::span<const std::uint8_t> file)
{
    base::ByteReader reader(file);
    std::uint8_t idLength = 0, colourMapType = 0, imageType = 0, bitsPerTexel = 0;
    std::uint16_t width = 0, height = 0;
    // The fields up to here add up to the 18 bytes of HeaderSize; the skips pass over the colour
    // map and origin fields and the descriptor.
    if (!reader.u8(idLength) || !reader.u8(colourMapType) || !reader.u8(imageType) ||
        !reader.skip(9) || !reader.u16le(width) || !reader.u16le(height) ||
        !reader.u8(bitsPerTexel) || !reader.skip(1))
        return std::nullopt;
    if (colourMapType != 0 || (imageType != TrueColour && imageType != RunLengthTrueColour) ||
        (bitsPerTexel != 24 && bitsPerTexel != 32) || width == 0 || height == 0 ||
        PowerOfTwoAtLeast(width) > MaxTextureSide || PowerOfTwoAtLeast(height) > MaxTextureSide)
        return std::nullopt;
    const std::uint64_t texels = std::uint64_t{width} * height;
    const std::uint64_t texelBytes = bitsPerTexel / 8;
    // A run packet is one count byte and one texel. 300 texels of 32 bits need at least (300 +
    // 127) / 128 = 3 packets, so 3 * 5 = 15 bytes.
    const std::uint64_t least = imageType == TrueColour
                                    ? texels * texelBytes
                                    : (texels + LongestRun - 1) / LongestRun * (1 + texelBytes);
    // stb takes the length as an int, so larger files must stop here. The optional ID text sits
    // between header and texels and counts too.
    if (file.size() > INT_MAX || HeaderSize + idLength + least > file.size())
        return std::nullopt;

    int decodedWidth = 0, decodedHeight = 0, channels = 0;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgba(
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &decodedWidth,
                              &decodedHeight, &channels, 4),
        &stbi_image_free);
    // stb recognises the file type by itself, and the loop below indexes by the header's size, so
    // both must agree.
    if (!rgba || decodedWidth != width || decodedHeight != height)
        return std::nullopt;

    TgaImage image;
    image.format = bitsPerTexel == 32 ? TextureFormat::A8R8G8B8 : TextureFormat::R8G8B8;
    image.width = width;
    image.height = height;
    image.texels.reserve(static_cast<std::size_t>(texels * texelBytes));
    // stb was asked for four channels in the order red, green, blue, alpha. FF 80 00 is stored as
    // 00 80 FF, and the fourth byte is kept for 32-bit images only.
    for (std::uint64_t i = 0; i < texels; ++i) {
        const stbi_uc* texel = rgba.get() + i * 4;
        image.texels.insert(image.texels.end(), {texel[2], texel[1], texel[0]});
        if (bitsPerTexel == 32)
            image.texels.push_back(texel[3]);
    }
    return image;
}

}  // namespace orvkit::formats
