#include "audio/riff_wave_writer.h"

#include "base/byte_order.h"
#include "base/file_replace.h"

#include <cstring>
#include <new>

namespace orvkit::audio {

namespace {

// Where the sizes of the "RIFF" and the "data" chunk lie, and where the samples start.
constexpr std::size_t RiffSizeAt = 4;
constexpr std::size_t DataSizeAt = 40;
constexpr std::size_t DataAt = 44;

}  // namespace

RiffWaveWriter::~RiffWaveWriter()
{
    if (open_)
        Close();
}

WaveResult RiffWaveWriter::Open(const std::string& path, const WaveFormat& format)
{
    if (open_)
        Close();
    path_ = path;
    // The "RIFF" chunk of form "WAVE", the "fmt " chunk, and the head of the "data" chunk, the
    // sizes of "RIFF" and "data" still 0.
    std::uint8_t head[DataAt] = {};
    std::memcpy(head, "RIFF", 4);
    std::memcpy(head + 8, "WAVEfmt ", 8);
    base::StoreU32le(head + 16, FormatChunkBytes);
    const auto chunk = FormatChunk(format);
    std::memcpy(head + 20, chunk.data(), chunk.size());
    std::memcpy(head + 36, "data", 4);
    image_.assign(head, head + DataAt);
    open_ = true;
    failed_ = false;
    return WaveOk;
}

WaveResult RiffWaveWriter::Write(std::uint32_t count, const std::uint8_t* bytes,
                                 std::uint32_t* written)
{
    if (!open_)
        return WaveNotOpen;
    if (bytes == nullptr || written == nullptr)
        return WaveInvalidArgument;
    *written = 0;
    // The "RIFF" chunk states its size, pad byte included, in 32 bits; memory can run out first.
    if (failed_ || std::uint64_t(image_.size()) - 8 + count + 1 > UINT32_MAX) {
        failed_ = true;
        return WaveFailed;
    }
    try {
        image_.insert(image_.end(), bytes, bytes + count);
    } catch (const std::bad_alloc&) {
        failed_ = true;
        return WaveFailed;
    }
    *written = count;
    return WaveOk;
}

WaveResult RiffWaveWriter::Close()
{
    if (!open_)
        return WaveNotOpen;
    open_ = false;
    bool done = !failed_;
    if (done) {
        // A chunk of odd size is followed by a pad byte that its size leaves out.
        const std::size_t dataSize = image_.size() - DataAt;
        try {
            if (dataSize % 2 != 0)
                image_.push_back(0);
        } catch (const std::bad_alloc&) {
            image_ = {};
            return WaveFailed;
        }
        base::StoreU32le(image_.data() + RiffSizeAt, static_cast<std::uint32_t>(image_.size() - 8));
        base::StoreU32le(image_.data() + DataSizeAt, static_cast<std::uint32_t>(dataSize));
        done = base::ReplaceFileContents(path_, image_);
    }
    image_ = {};
    return done ? WaveOk : WaveFailed;
}

}  // namespace orvkit::audio
