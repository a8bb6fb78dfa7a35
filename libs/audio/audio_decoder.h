// The 4-bit predictive coding of the audio assets' side files. A block holds one channel block
// per channel; a channel block holds four sub-blocks that each start from two seeds of their own,
// so every sub-block decodes on its own.
#ifndef ORVKIT_AUDIO_AUDIO_DECODER_H
#define ORVKIT_AUDIO_AUDIO_DECODER_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orvkit::audio {

// Four sub-block heads of 4 bytes, then fifteen rows of 4 bytes (byte q of a row feeds sub-block
// q).
inline constexpr std::size_t ChannelBlockBytes = 76;
inline constexpr std::size_t SubBlocks = 4;
inline constexpr std::size_t SubBlockSamples = 32;
// Sample frames per channel that one block yields.
inline constexpr std::size_t BlockFrames = SubBlocks * SubBlockSamples;

inline std::int16_t SaturateToInt16(std::int32_t value)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
}

// Decodes whole blocks of `channels` channel blocks each, as many as both blocks and samples
// hold, into samples: frame by frame, the channels of a frame side by side. Gives the number of
// blocks decoded; with no channels nothing is decoded.
std::size_t DecodeAudioBlocks(std::span<const std::uint8_t> blocks, unsigned channels,
                              std::span<std::int16_t> samples);

}  // namespace orvkit::audio

#endif
