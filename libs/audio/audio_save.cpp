#include "audio/audio_save.h"

#include "audio/audio_decoder.h"
#include "audio/wave_file_writer.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace orvkit::audio {

namespace {

// Blocks are decoded a run at a time into a buffer that stays in the cache, then written.
constexpr std::size_t RunSamples = 16384;

}  // namespace

WaveResult SaveAudioWave(const std::string& path, const AudioSource& source)
{
    // The samples go to the file as they lie in memory.
    static_assert(std::endian::native == std::endian::little);

    WaveFileWriter writer;
    WaveResult result = writer.Open(path, PcmWaveFormat(source.channels, source.sampleRate));
    if (result != WaveOk)
        return result;
    if (source.channels > 0) {
        const std::size_t blockSamples = BlockFrames * source.channels;
        const std::size_t blockBytes = ChannelBlockBytes * source.channels;
        const std::size_t runBlocks = std::max<std::size_t>(1, RunSamples / blockSamples);
        std::vector<std::int16_t> samples(runBlocks * blockSamples);
        for (std::size_t done = 0; done < source.blockCount && result == WaveOk;) {
            const std::size_t blocks = std::min(runBlocks, source.blockCount - done);
            DecodeAudioBlocks(source.blocks.subspan(done * blockBytes, blocks * blockBytes),
                              source.channels, samples);
            std::uint32_t written = 0;
            result = writer.Write(static_cast<std::uint32_t>(blocks * blockSamples * 2),
                                  reinterpret_cast<const std::uint8_t*>(samples.data()), &written);
            done += blocks;
        }
    }
    const WaveResult closed = writer.Close();
    return result != WaveOk ? result : closed;
}

}  // namespace orvkit::audio
