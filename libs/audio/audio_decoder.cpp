#include "audio/audio_decoder.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// The four sub-blocks of a channel block side by side, one in each 32-bit lane of a vector. A
// lane holds a sub-block's last two samples as a pair of 16-bit values, which one multiply-add
// weighs with its filter; the sum, shifted down, is packed back to 16 bits with saturation.

// The next sample of each sub-block from its last two (pairs) and its difference plus 128, as
// four 16-bit values in the low half.
__m128i Predict(__m128i pairs, __m128i weights, __m128i difference)
{
    const __m128i sum = _mm_add_epi32(_mm_madd_epi16(pairs, weights), difference);
    return _mm_packs_epi32(_mm_srai_epi32(sum, 8), _mm_setzero_si128());
}

// Two 16-bit values as the halves of a 32-bit lane, the first in the low half.
std::int32_t Halves(std::int32_t low, std::int32_t high)
{
    return static_cast<std::int32_t>(static_cast<std::uint16_t>(low) |
                                     static_cast<std::uint32_t>(static_cast<std::uint16_t>(high))
                                         << 16);
}

// N channel blocks at once, so that N chains of predictions are in flight together. in[i] is
// the first byte of channel block i, out[i] its first sample; its frames lie `stride` samples
// apart.
template <std::size_t N>
void DecodeChannelBlocks(const std::array<const std::uint8_t*, N>& in,
                         const std::array<std::int16_t*, N>& out, std::size_t stride)
{
    // Sample k of sub-block q of channel block i at [i][k][q]; spread over the frames at the end.
    alignas(16) std::int16_t samples[N][SubBlockSamples][SubBlocks];
    __m128i weight[N], scale[N], pair[N], last[N];
    for (std::size_t i = 0; i < N; ++i) {
        alignas(16) std::int32_t weights[SubBlocks], scales[SubBlocks], pairs[SubBlocks];
        for (std::size_t q = 0; q < SubBlocks; ++q) {
            const std::uint8_t* head = in[i] + 4 * q;
            const Filter filter = FilterOf(head[0] & 0x0F);
            weights[q] = Halves(filter.a, filter.b);
            // A nibble in the top four bits shifted down by 8 + n is the nibble times
            // 2^(20 - n): below, the nibble times 32 in both halves of the lane, weighed with
            // 2^(15 - n) split into two 16-bit halves.
            const int n = head[2] & 0x0F;
            scales[q] = n == 0 ? Halves(1 << 14, 1 << 14) : Halves(1 << (15 - n), 0);
            samples[i][0][q] = static_cast<std::int16_t>(head[1] << 8 | (head[0] & 0xF0));
            samples[i][1][q] = static_cast<std::int16_t>(head[3] << 8 | (head[2] & 0xF0));
            pairs[q] = Halves(samples[i][1][q], samples[i][0][q]);
        }
        weight[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(weights));
        scale[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(scales));
        pair[i] = _mm_load_si128(reinterpret_cast<const __m128i*>(pairs));
        last[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples[i][1]));
    }
    const __m128i rounding = _mm_set1_epi32(128);
    const __m128i highNibbles = _mm_set1_epi16(static_cast<short>(0xF000));
    for (std::size_t r = 0; r < 15; ++r) {
        for (std::size_t i = 0; i < N; ++i) {
            std::int32_t word;
            std::memcpy(&word, in[i] + 4 * SubBlocks + 4 * r, 4);
            // Both 16-bit halves of lane q hold byte q of the row in both of their bytes; a
            // nibble moved to the top and shifted down arithmetically comes out signed and
            // times 32.
            const __m128i bytes = _mm_cvtsi32_si128(word);
            const __m128i doubled = _mm_unpacklo_epi8(bytes, bytes);
            const __m128i spread = _mm_unpacklo_epi16(doubled, doubled);
            const __m128i high = _mm_srai_epi16(_mm_and_si128(spread, highNibbles), 7);
            const __m128i low = _mm_srai_epi16(_mm_slli_epi16(spread, 12), 7);

            const __m128i first = Predict(pair[i], weight[i],
                                          _mm_add_epi32(_mm_madd_epi16(high, scale[i]), rounding));
            pair[i] = _mm_unpacklo_epi16(first, last[i]);
            const __m128i second =
                Predict(pair[i], weight[i], _mm_add_epi32(_mm_madd_epi16(low, scale[i]), rounding));
            pair[i] = _mm_unpacklo_epi16(second, first);
            last[i] = second;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(samples[i][2 * r + 2]), first);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(samples[i][2 * r + 3]), second);
        }
    }
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t q = 0; q < SubBlocks; ++q)
            for (std::size_t k = 0; k < SubBlockSamples; ++k)
                out[i][(q * SubBlockSamples + k) * stride] = samples[i][k][q];
}

// Channel blocks decoded together: as many chains as the vector registers hold.
constexpr std::size_t Together = 4;

void DecodeChannelBlock(const std::uint8_t* in, std::size_t stride, std::int16_t* out)
{
    DecodeChannelBlocks<1>({in}, {out}, stride);
}
#else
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

#endif

}  // namespace

std::size_t DecodeAudioBlocks(std::span<const std::uint8_t> blocks, unsigned channels,
                              std::span<std::int16_t> samples)
{
    if (channels == 0)
        return 0;
    const std::size_t blockBytes = ChannelBlockBytes * channels;
    const std::size_t blockSamples = BlockFrames * channels;
    const std::size_t count = std::min(blocks.size() / blockBytes, samples.size() / blockSamples);
    // Channel block j of the run, and where its first sample goes.
    const auto in = [&](std::size_t j) { return blocks.data() + j * ChannelBlockBytes; };
    const auto out = [&](std::size_t j) {
        return samples.data() + j / channels * blockSamples + j % channels;
    };
    const std::size_t total = count * channels;
    std::size_t j = 0;
#if defined(__SSE2__)
    for (; j + Together <= total; j += Together) {
        std::array<const std::uint8_t*, Together> from;
        std::array<std::int16_t*, Together> to;
        for (std::size_t i = 0; i < Together; ++i) {
            from[i] = in(j + i);
            to[i] = out(j + i);
        }
        DecodeChannelBlocks<Together>(from, to, channels);
    }
#endif
    for (; j < total; ++j)
        DecodeChannelBlock(in(j), channels, out(j));
    return count;
}

}  // namespace orvkit::audio
