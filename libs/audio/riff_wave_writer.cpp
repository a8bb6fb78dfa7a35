#include "audio/riff_wave_writer.h"

#include "base/byte_order.h"

#include <cstring>

namespace orvkit::audio {

namespace {

// Where the sizes of the "RIFF" and the "data" chunk lie, and where the samples start.
constexpr std::size_t RiffSizeAt = 4;
constexpr std::size_t DataSizeAt = 40;
constexpr std::size_t DataAt = 44;

bool StoreSize(base::ReplacingFile& file, std::size_t at, std::uint64_t size)
{
    std::uint8_t bytes[4];
    base::StoreU32le(bytes, static_cast<std::uint32_t>(size));
    return file.Overwrite(at, bytes);
}

}  // namespace

RiffWaveWriter::~RiffWaveWriter()
{
    if (file_)
        Close();
}

WaveResult RiffWaveWriter::Open(const std::string& path, const WaveFormat& format)
{
    if (file_)
        return WaveFailed;
    auto file = std::make_unique<base::ReplacingFile>(path);
    // The "RIFF" chunk of form "WAVE", the "fmt " chunk, and the head of the "data" chunk, the
    // sizes of "RIFF" and "data" still 0.
    std::uint8_t head[DataAt] = {};
    std::memcpy(head, "RIFF", 4);
    std::memcpy(head + 8, "WAVEfmt ", 8);
    base::StoreU32le(head + 16, FormatChunkBytes);
    const auto chunk = FormatChunk(format);
    std::memcpy(head + 20, chunk.data(), chunk.size());
    std::memcpy(head + 36, "data", 4);
    if (!file->IsOpen() || !file->Write(head, sizeof head))
        return WaveFailed;
    file_ = std::move(file);
    dataSize_ = 0;
    failed_ = false;
    return WaveOk;
}

WaveResult RiffWaveWriter::Write(std::uint32_t count, const std::uint8_t* bytes,
                                 std::uint32_t* written)
{
    if (!file_)
        return WaveNotOpen;
    if (bytes == nullptr || written == nullptr)
        return WaveInvalidArgument;
    *written = 0;
    // The "RIFF" chunk states its size, pad byte included, in 32 bits. A refused or failed write
    // keeps the file from taking the target's place.
    if (failed_ || DataAt - 8 + dataSize_ + count + 1 > UINT32_MAX || !file_->Write(bytes, count)) {
        failed_ = true;
        return WaveFailed;
    }
    dataSize_ += count;
    *written = count;
    return WaveOk;
}

WaveResult RiffWaveWriter::Close()
{
    if (!file_)
        return WaveNotOpen;
    const std::unique_ptr<base::ReplacingFile> file = std::move(file_);
    // A chunk of odd size is followed by a pad byte that its size leaves out.
    const std::uint8_t pad = 0;
    const bool padded = !failed_ && (dataSize_ % 2 == 0 || file->Write(&pad, 1));
    const std::uint64_t riffSize = DataAt - 8 + dataSize_ + dataSize_ % 2;
    const bool done = padded && StoreSize(*file, RiffSizeAt, riffSize) &&
                      StoreSize(*file, DataSizeAt, dataSize_) && file->Commit();
    return done ? WaveOk : WaveFailed;
}

}  // namespace orvkit::audio
