// What the audio save reads from an audio-file asset: its instance data (the frame count, the
// rate and the channel count) and its side file (a 16-byte head, then the coded blocks).
#ifndef ORVKIT_AUDIO_AUDIO_ASSET_H
#define ORVKIT_AUDIO_AUDIO_ASSET_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orvkit::audio {

// The side file's head before the first block.
inline constexpr std::size_t SideFileHeadBytes = 16;

// An asset's samples, checked and ready to be written. blocks refers to the side-file bytes that
// the caller keeps alive: exactly blockCount whole blocks of channels channel blocks each.
struct AudioSource {
    unsigned channels = 0;
    std::uint32_t sampleRate = 0;
    std::size_t blockCount = 0;
    std::span<const std::uint8_t> blocks;
};

// Byte 36 of the instance data for assets of the layout type hash, byte 28 for the others;
// nothing when the instance data is too short to hold it.
std::optional<unsigned> AudioChannelCount(std::uint32_t typeHash,
                                          std::span<const std::uint8_t> instance);

// How many blocks the save writes: as many as the signed frame count asks for in blocks of 128
// frames, at least one, but no more than blockBytes holds whole, nor than a RIFF file can state.
std::size_t AudioBlocksToWrite(std::int32_t frames, unsigned channels, std::size_t blockBytes);

// The asset's samples when the save may go on: the instance data holds the fields the save reads
// and its word at byte 24 is 0; the side file holds its head, whose byte 0 is 4 and byte 1 is 0,
// 4 or 12. Nothing otherwise: the save then stops without a word and without asking for a name.
std::optional<AudioSource> ReadAudioSource(std::uint32_t typeHash,
                                           std::span<const std::uint8_t> instance,
                                           std::span<const std::uint8_t> sideFile);

}  // namespace orvkit::audio

#endif
