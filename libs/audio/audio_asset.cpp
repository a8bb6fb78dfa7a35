/*
 * Turns an audio asset's instance data and side file into a bounded view of whole coded blocks.
 * ReadAudioSource checks the fields, takes the channel count from AudioChannelCount and lets
 * AudioBlocksToWrite limit the block count before it cuts the view. Nothing is copied or decoded
 * here, so the side-file bytes must outlive the result.
 */
#include "audio/audio_asset.h"

#include "audio/audio_decoder.h"
#include "base/byte_order.h"

#include "formats/loose_asset/asset_types.h"

#include <algorithm>
#include <cstdint>

namespace orvkit::audio {

namespace {

// Fields of the instance data.
constexpr std::size_t FramesAt = 12;
constexpr std::size_t RateAt = 16;
constexpr std::size_t ReservedAt = 24;
constexpr std::size_t ChannelsAt = 28;
constexpr std::size_t LayoutChannelsAt = 36;

// Bytes of the RIFF file before the samples, beyond the 8 of its own chunk head.
constexpr std::uint64_t RiffHeadBytes = 36;

}  // namespace

std::optional<unsigned> AudioChannelCount(std::uint32_t typeHash,
                                          std::span<const std::uint8_t> instance)
{
    const std::size_t at = typeHash == formats::AudioFileLayoutHash ? LayoutChannelsAt : ChannelsAt;
    if (instance.size() <= at)
        return std::nullopt;
    return instance[at];
}

std::size_t AudioBlocksToWrite(std::int32_t frames, unsigned channels, std::size_t blockBytes)
{
    // Rounds up to whole blocks: 128 frames ask for 1 and 129 for 2.
    const std::uint64_t asked =
        frames <= 0 ? 1 : (std::uint64_t(frames) + BlockFrames - 1) / BlockFrames;
    // Leaves before the divisions below, which would divide by zero.
    if (channels == 0)
        return static_cast<std::size_t>(asked);
    const std::uint64_t held = blockBytes / (ChannelBlockBytes * channels);
    // Samples take 2 bytes each and the RIFF size field has 32 bits. Two channels make 512 bytes a
    // block, so at most 8388607 blocks can be stated.
    const std::uint64_t stated = (UINT32_MAX - RiffHeadBytes) / (BlockFrames * channels * 2);
    return static_cast<std::size_t>(std::min({asked, held, stated}));
}

std::optional<AudioSource> ReadAudioSource(std::uint32_t typeHash,
                                           std::span<const std::uint8_t> instance,
                                           std::span<const std::uint8_t> sideFile)
{
    const std::optional<unsigned> channels = AudioChannelCount(typeHash, instance);
    // The channel count lies beyond every other field read here.
    if (!channels)
        return std::nullopt;
    if (base::LoadU32le(instance.data() + ReservedAt) != 0)
        return std::nullopt;
    if (sideFile.size() < SideFileHeadBytes || sideFile[0] != 4 ||
        (sideFile[1] != 0 && sideFile[1] != 4 && sideFile[1] != 12))
        return std::nullopt;

    AudioSource source;
    source.channels = *channels;
    source.sampleRate = base::LoadU32le(instance.data() + RateAt);
    // Read as signed, so 0xFFFFFFFF is -1 and asks for one block.
    const auto frames = static_cast<std::int32_t>(base::LoadU32le(instance.data() + FramesAt));
    const std::span<const std::uint8_t> blocks = sideFile.subspan(SideFileHeadBytes);
    source.blockCount = AudioBlocksToWrite(frames, source.channels, blocks.size());
    // The count was capped by what the side file holds whole, so first() stays in range; with 0
    // channels the view is empty.
    source.blocks = blocks.first(source.blockCount * ChannelBlockBytes * source.channels);
    return source;
}

}  // namespace orvkit::audio
