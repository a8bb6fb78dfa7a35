#include "audio/audio_decoder.h"

#include <array>

namespace orvkit::audio {

namespace {

// Prediction filters in units of 1/256: the weight of the previous sample and of the one before.
struct Filter {
    std::int32_t a;
    std::int32_t b;
};

constexpr std::array<Filter, 4> Filters = {{
    {0, 0},
    {240, 0},
    {460, -208},
    {392, -220},
}};

// Indices 4 to 15 name no filter; they predict nothing, like filter 0, rather than reading
// weights from beyond the table.
Filter FilterOf(unsigned index)
{
    return index < Filters.size() ? Filters[index] : Filter{0, 0};
}

// A nibble in the top four bits of a signed word, shifted down arithmetically.
std::int32_t Difference(unsigned nibble, unsigned shift)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(nibble) << 28) >> shift;
}

std::int16_t Predict(std::int32_t previous, std::int32_t before, Filter filter,
                     std::int32_t difference)
{
    return SaturateToInt16((previous * filter.a + before * filter.b + difference + 128) >> 8);
}

// One channel block into the block's samples; out points at the channel's first sample and the
// frames lie `stride` samples apart.
void DecodeChannelBlock(const std::uint8_t* in, std::size_t stride, std::int16_t* out)
{
    // The four sub-blocks advance together, row by row: their predictions are independent.
    std::array<Filter, SubBlocks> filter;
    std::array<unsigned, SubBlocks> shift;
    std::array<std::int32_t, SubBlocks> previous, before;
    for (std::size_t q = 0; q < SubBlocks; ++q) {
        const std::uint8_t* head = in + 4 * q;
        filter[q] = FilterOf(head[0] & 0x0F);
        shift[q] = (head[2] & 0x0F) + 8u;
        before[q] = static_cast<std::int16_t>(head[1] << 8 | (head[0] & 0xF0));
        previous[q] = static_cast<std::int16_t>(head[3] << 8 | (head[2] & 0xF0));
        out[(q * SubBlockSamples) * stride] = static_cast<std::int16_t>(before[q]);
        out[(q * SubBlockSamples + 1) * stride] = static_cast<std::int16_t>(previous[q]);
    }
    const std::uint8_t* row = in + 4 * SubBlocks;
    for (std::size_t r = 0; r < 15; ++r, row += 4) {
        for (std::size_t q = 0; q < SubBlocks; ++q) {
            const std::int16_t first =
                Predict(previous[q], before[q], filter[q], Difference(row[q] >> 4, shift[q]));
            const std::int16_t second =
                Predict(first, previous[q], filter[q], Difference(row[q] & 0x0F, shift[q]));
            std::int16_t* sample = out + (q * SubBlockSamples + 2 * r + 2) * stride;
            sample[0] = first;
            sample[stride] = second;
            before[q] = first;
            previous[q] = second;
        }
    }
}

}  // namespace

std::size_t DecodeAudioBlocks(std::span<const std::uint8_t> blocks, unsigned channels,
                              std::span<std::int16_t> samples)
{
    if (channels == 0)
        return 0;
    const std::size_t blockBytes = ChannelBlockBytes * channels;
    const std::size_t blockSamples = BlockFrames * channels;
    const std::size_t count = std::min(blocks.size() / blockBytes, samples.size() / blockSamples);
    for (std::size_t block = 0; block < count; ++block) {
        const std::uint8_t* in = blocks.data() + block * blockBytes;
        std::int16_t* out = samples.data() + block * blockSamples;
        for (unsigned c = 0; c < channels; ++c)
            DecodeChannelBlock(in + c * ChannelBlockBytes, channels, out + c);
    }
    return count;
}

}  // namespace orvkit::audio
