/*
 * Decodes blocks in plain, sequential steps to give the tests expected samples. ReferenceDecode
 * walks the body with one read position: four heads for a channel, then its fifteen rows, then the
 * next channel. Signed16 turns head bytes into the two seed samples, Scaled turns nibbles into
 * residuals, and Clamp16 limits each predicted sample before it feeds the next prediction.
 */
#include "audio/reference_decoder.h"

namespace orvtest {

namespace {

int32_t Clamp16(int32_t value)
{
    if (value > 32767)
        return 32767;
    if (value < -32768)
        return -32768;
    return value;
}

// The nibble placed in bits 28 to 31 of a signed 32-bit value, shifted right arithmetically.
int32_t Scaled(uint32_t nibble, int shift)
{
    int32_t placed = static_cast<int32_t>(nibble << 28);
    // Plain division rounds toward zero and would turn -1 into 0; this keeps -1 at -1. Adding 1
    // before negating also keeps INT32_MIN from overflowing.
    while (shift-- > 0)
        placed = placed < 0 ? -((-(placed + 1)) / 2) - 1 : placed / 2;  // floor halving
    return placed;
}

// For example, high 0xFF and low 0xF0 give 65520, which becomes -16.
int16_t Signed16(int high, int low)
{
    const int value = high * 256 + low;
    return static_cast<int16_t>(value >= 32768 ? value - 65536 : value);
}

}  // namespace

std::vector<int16_t> ReferenceDecode(const std::vector<uint8_t>& body, unsigned channels,
                                     size_t blockCount)
{
    // Weights in 1/256: (previous sample, the one before). Indices past the four filters
    // predict nothing.
    const int32_t weightA[16] = {0, 240, 460, 392};
    const int32_t weightB[16] = {0, 0, -208, -220};

    std::vector<int16_t> all;
    // Reused without clearing: a block overwrites all 4 * 32 frames of every channel.
    std::vector<int16_t> buffer(128 * channels);
    size_t at = 0;  // read position
    for (size_t block = 0; block < blockCount; ++block) {
        for (unsigned c = 0; c < channels; ++c) {
            int32_t a[4], b[4];
            int shift[4];
            // Frames interleave by channel: with two channels, sub-block 2, sample 3 of channel 1
            // lies at (64 + 3) * 2 + 1 = 135.
            auto sample = [&](int q, int k) -> int16_t& {
                return buffer[(q * 32 + k) * channels + c];
            };
            for (int q = 0; q < 4; ++q) {
                const uint8_t h0 = body[at], h1 = body[at + 1], h2 = body[at + 2],
                              h3 = body[at + 3];
                a[q] = weightA[h0 & 0x0F];
                b[q] = weightB[h0 & 0x0F];
                shift[q] = (h2 & 0x0F) + 8;
                sample(q, 0) = Signed16(h1, h0 & 0xF0);
                sample(q, 1) = Signed16(h3, h2 & 0xF0);
                at += 4;
            }
            for (int r = 0; r < 15; ++r) {
                // A row holds one byte per sub-block, high nibble first, so fifteen rows add 30
                // samples to the two seeds.
                for (int q = 0; q < 4; ++q) {
                    const uint8_t x = body[at + q];
                    const int32_t d1 = Scaled(x >> 4, shift[q]);
                    const int32_t d2 = Scaled(x & 0x0F, shift[q]);
                    // With weights 240 and 0, a previous sample of 4096 and no residual, this
                    // gives (983040 + 128) >> 8 = 3840.
                    sample(q, 2 * r + 2) = static_cast<int16_t>(Clamp16(
                        (sample(q, 2 * r + 1) * a[q] + sample(q, 2 * r) * b[q] + d1 + 128) >> 8));
                    // Must follow the line above, since it predicts from the sample just stored
                    // there.
                    sample(q, 2 * r + 3) = static_cast<int16_t>(Clamp16(
                        (sample(q, 2 * r + 2) * a[q] + sample(q, 2 * r + 1) * b[q] + d2 + 128) >>
                        8));
                }
                at += 4;
            }
        }
        all.insert(all.end(), buffer.begin(), buffer.end());
    }
    return all;
}

}  // namespace orvtest
