/*
 * Fills in a 16-bit PCM format record and lays it out as the bytes of the format chunk, which the
 * WAV writers store ahead of the samples.
 */
#include "audio/wave_format.h"

#include "base/byte_order.h"

namespace orvkit::audio {

WaveFormat PcmWaveFormat(unsigned channels, std::uint32_t samplesPerSecond)
{
    WaveFormat format;
    format.formatTag = 1;
    format.channels = static_cast<std::uint16_t>(channels);
    format.samplesPerSecond = samplesPerSecond;
    format.bitsPerSample = 16;
    // Two bytes per sample: stereo gives 4 bytes a frame, and at 44100 frames a second the rate
    // below becomes 176400.
    format.blockAlign = static_cast<std::uint16_t>(channels * 2);
    format.averageBytesPerSecond = format.blockAlign * samplesPerSecond;
    return format;
}

std::array<std::uint8_t, FormatChunkBytes> FormatChunk(const WaveFormat& format)
{
    std::array<std::uint8_t, FormatChunkBytes> bytes;
    // Stored field by field at fixed offsets, so struct padding and host byte order play no part.
    base::StoreU16le(&bytes[0], format.formatTag);
    base::StoreU16le(&bytes[2], format.channels);
    base::StoreU32le(&bytes[4], format.samplesPerSecond);
    base::StoreU32le(&bytes[8], format.averageBytesPerSecond);
    base::StoreU16le(&bytes[12], format.blockAlign);
    base::StoreU16le(&bytes[14], format.bitsPerSample);
    return bytes;
}

}  // namespace orvkit::audio
