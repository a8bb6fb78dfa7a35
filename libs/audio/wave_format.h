// The PCM format record of a RIFF WAVE file and the result codes of its writers, which are the
// Windows result codes the multimedia writer gives on every platform.
#ifndef ORVKIT_AUDIO_WAVE_FORMAT_H
#define ORVKIT_AUDIO_WAVE_FORMAT_H

#include <array>
#include <cstdint>

namespace orvkit::audio {

using WaveResult = std::int32_t;
inline constexpr WaveResult WaveOk = 0;
inline constexpr WaveResult WaveFailed = static_cast<WaveResult>(0x80004005);  // E_FAIL
inline constexpr WaveResult WaveInvalidArgument =
    static_cast<WaveResult>(0x80070057);  // E_INVALIDARG
inline constexpr WaveResult WaveNotOpen =
    static_cast<WaveResult>(0x800401F0);  // CO_E_NOTINITIALIZED

// The fields of the 18-byte format record, in its order.
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};

// 16-bit PCM of that many channels at that rate.
WaveFormat PcmWaveFormat(unsigned channels, std::uint32_t samplesPerSecond);

// The first 16 bytes of the format record, little-endian: the body of the "fmt " chunk.
inline constexpr std::uint32_t FormatChunkBytes = 16;
std::array<std::uint8_t, FormatChunkBytes> FormatChunk(const WaveFormat& format);

}  // namespace orvkit::audio

#endif
