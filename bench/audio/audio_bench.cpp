// The audio save on a 10-minute asset at 44100 Hz: decoding alone on one core, in samples a
// second, for one, two and four channels; and the whole save of the stereo asset to a WAV file,
// beside the limit of writing the same WAV bytes from memory to the same folder.
#include "audio/audio_asset.h"
#include "audio/audio_decoder.h"
#include "audio/audio_save.h"
#include "base/byte_order.h"
#include "base/file_replace.h"
#include "support/byte_writer.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace orvkit;

constexpr std::int32_t TenMinutes = 44100 * 600;

// The side file of a 10-minute asset: random heads with the four filters, random rows.
std::vector<std::uint8_t> SideFile(unsigned channels)
{
    const std::size_t blocks = (TenMinutes + audio::BlockFrames - 1) / audio::BlockFrames;
    std::vector<std::uint8_t> bytes(audio::SideFileHeadBytes +
                                    blocks * audio::ChannelBlockBytes * channels);
    std::mt19937 random(channels);
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    bytes[0] = 4;
    bytes[1] = 4;
    for (std::size_t at = audio::SideFileHeadBytes; at < bytes.size();
         at += audio::ChannelBlockBytes)
        for (std::size_t q = 0; q < audio::SubBlocks; ++q)
            bytes[at + 4 * q] &= 0xF3;
    return bytes;
}

const std::vector<std::uint8_t>& CachedSideFile(unsigned channels)
{
    static std::map<unsigned, std::vector<std::uint8_t>> files;
    auto [it, made] = files.try_emplace(channels);
    if (made)
        it->second = SideFile(channels);
    return it->second;
}

std::vector<std::uint8_t> Instance(unsigned channels)
{
    std::vector<std::uint8_t> bytes(40, 0);
    base::StoreU32le(&bytes[12], TenMinutes);
    base::StoreU32le(&bytes[16], 44100);
    bytes[28] = static_cast<std::uint8_t>(channels);
    return bytes;
}

// Decoding into a buffer that stays in the cache, run after run over the whole side file.
void BM_DecodeAudioBlocks(benchmark::State& state)
{
    const auto channels = static_cast<unsigned>(state.range(0));
    const auto& side = CachedSideFile(channels);
    const std::span<const std::uint8_t> body = std::span(side).subspan(audio::SideFileHeadBytes);
    const std::size_t runBlocks = 64;
    std::vector<std::int16_t> samples(runBlocks * audio::BlockFrames * channels);
    const std::size_t blockBytes = audio::ChannelBlockBytes * channels;
    const std::size_t blocks = body.size() / blockBytes;
    for (auto _ : state) {
        for (std::size_t done = 0; done < blocks; done += runBlocks) {
            const std::size_t run = std::min(runBlocks, blocks - done);
            audio::DecodeAudioBlocks(body.subspan(done * blockBytes, run * blockBytes), channels,
                                     samples);
            benchmark::DoNotOptimize(samples.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(
        static_cast<std::int64_t>(state.iterations() * blocks * audio::BlockFrames * channels));
}
BENCHMARK(BM_DecodeAudioBlocks)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

struct SaveFixture {
    orvtest::TempFolder folder;
    std::vector<std::uint8_t> instance = Instance(2);
    audio::AudioSource source;
    std::vector<std::uint8_t> wave;  // the file the save writes, made once
};

SaveFixture& Save()
{
    static SaveFixture f;
    if (f.wave.empty()) {
        f.source = *audio::ReadAudioSource(0, f.instance, CachedSideFile(2));
        audio::SaveAudioWave(f.folder / "made.wav", f.source);
        f.wave = orvtest::ReadFile(f.folder / "made.wav");
    }
    return f;
}

// From the asset's bytes to the WAV file in place.
void BM_SaveAudioWave(benchmark::State& state)
{
    SaveFixture& f = Save();
    const std::string path = f.folder / "save.wav";
    for (auto _ : state) {
        const auto source = audio::ReadAudioSource(0, f.instance, CachedSideFile(2));
        if (!source || audio::SaveAudioWave(path, *source) != audio::WaveOk)
            state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.wave.size()));
}
BENCHMARK(BM_SaveAudioWave)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit: the same bytes, already in memory, written in place of the file.
void BM_WriteWaveBytes(benchmark::State& state)
{
    SaveFixture& f = Save();
    const std::string path = f.folder / "bytes.wav";
    for (auto _ : state)
        if (!base::ReplaceFileContents(path, f.wave))
            state.SkipWithError("the write failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.wave.size()));
}
BENCHMARK(BM_WriteWaveBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
