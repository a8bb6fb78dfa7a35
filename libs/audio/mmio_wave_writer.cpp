/*
 * Builds a WAV file in memory through the Windows multimedia I/O and puts it on disk only at the
 * end. Open installs an I/O procedure whose reads, writes and seeks work on a byte vector in the
 * writer's state, writes the format chunk and takes over the I/O buffer. Write then fills that
 * buffer directly, and advancing it sends full buffers through the procedure into the vector.
 * Close hands the buffer back, lets the ascents fill in the chunk sizes and passes the finished
 * bytes to the replacing file. A refused memory write marks the vector failed, which blocks that
 * last step.
 */
#include "audio/mmio_wave_writer.h"

#include "base/file_replace.h"

#include <windows.h>

#include <mmsystem.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace orvkit::audio {

namespace {

// The file the multimedia I/O writes: bytes in memory, with the position the I/O procedure keeps
// in the I/O state's disk offset.
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    // Stays set once a write is refused, so later writes are refused too and Close does not
    // commit.
    bool failed = false;
};

constexpr FOURCC MemoryFileCode = mmioFOURCC('O', 'R', 'V', 'M');

// The memory file that the next open hands to the I/O procedure, which keeps it in the I/O
// state's words of its own from then on.
thread_local MemoryFile* openingFile = nullptr;

// The pointer is kept from the second of the three words on, which leaves two words for it.
static_assert(sizeof(MemoryFile*) <= sizeof(DWORD) * 2);

void Keep(MMIOINFO* info, MemoryFile* file)
{
    // Copied bytewise because a DWORD array need not be aligned for a 64-bit pointer.
    std::memcpy(&info->adwInfo[1], &file, sizeof file);
}

MemoryFile* Kept(const MMIOINFO* info)
{
    MemoryFile* file;
    std::memcpy(&file, &info->adwInfo[1], sizeof file);
    return file;
}

LRESULT Read(MMIOINFO* info, MemoryFile& file, char* to, LONG count)
{
    const auto at = static_cast<std::size_t>(info->lDiskOffset);
    // A position at or past the end gives 0 bytes rather than an error. With 10 bytes held and the
    // position at 8, a read of 4 takes 2.
    const std::size_t held = at < file.bytes.size() ? file.bytes.size() - at : 0;
    const std::size_t taken = std::min<std::size_t>(held, static_cast<std::size_t>(count));
    if (taken > 0)
        std::memcpy(to, file.bytes.data() + at, taken);
    info->lDiskOffset += static_cast<LONG>(taken);
    return static_cast<LRESULT>(taken);
}

LRESULT Write(MMIOINFO* info, MemoryFile& file, const char* from, LONG count)
{
    const auto at = static_cast<std::size_t>(info->lDiskOffset);
    // Summed in 64 bits so that the limit test sees the true end; the position is a LONG and could
    // not go beyond LONG_MAX.
    const auto end = std::uint64_t(at) + static_cast<std::uint64_t>(count);
    if (file.failed || end > LONG_MAX) {
        file.failed = true;
        return -1;
    }
    try {
        // The vector only grows: when an ascent seeks back to fill in a chunk size, the bytes
        // after it stay.
        if (end > file.bytes.size())
            file.bytes.resize(static_cast<std::size_t>(end));
    } catch (const std::bad_alloc&) {
        file.failed = true;
        return -1;
    }
    if (count > 0)
        std::memcpy(file.bytes.data() + at, from, static_cast<std::size_t>(count));
    info->lDiskOffset += count;
    return count;
}

LRESULT Seek(MMIOINFO* info, const MemoryFile& file, LONG offset, int origin)
{
    std::int64_t base = 0;
    if (origin == SEEK_CUR)
        base = info->lDiskOffset;
    else if (origin == SEEK_END)
        base = static_cast<std::int64_t>(file.bytes.size());
    else if (origin != SEEK_SET)
        return -1;
    // The 64-bit sum cannot overflow before the range test, and a refused seek leaves the position
    // alone.
    const std::int64_t to = base + offset;
    if (to < 0 || to > LONG_MAX)
        return -1;
    info->lDiskOffset = static_cast<LONG>(to);
    return info->lDiskOffset;
}

LRESULT CALLBACK MemoryFileProc(LPSTR state, UINT message, LPARAM first, LPARAM second)
{
    auto* info = reinterpret_cast<MMIOINFO*>(state);
    if (message == MMIOM_OPEN) {
        // Only an open made while MmioWaveWriter::Open has set the pointer has a file to attach
        // to.
        if (openingFile == nullptr)
            return MMIOERR_CANNOTOPEN;
        Keep(info, openingFile);
        info->lDiskOffset = 0;
        return MMSYSERR_NOERROR;
    }
    MemoryFile* file = Kept(info);
    switch (message) {
    case MMIOM_CLOSE:
        // The bytes outlive the handle, since the writer's Close still has to copy them to the
        // target.
        return MMSYSERR_NOERROR;
    case MMIOM_READ:
        return Read(info, *file, reinterpret_cast<char*>(first), static_cast<LONG>(second));
    // Memory has nothing to flush, so both messages store the bytes alike.
    case MMIOM_WRITE:
    case MMIOM_WRITEFLUSH:
        return Write(info, *file, reinterpret_cast<const char*>(first), static_cast<LONG>(second));
    case MMIOM_SEEK:
        return Seek(info, *file, static_cast<LONG>(first), static_cast<int>(second));
    default:
        return 0;
    }
}

}  // namespace

struct MmioWaveWriter::State {
    // Created when the writer opens, so that a file that cannot be made fails the open; it takes
    // the memory file's bytes when the writer closes.
    std::unique_ptr<base::ReplacingFile> target;
    // The I/O procedure holds the address of this member while the handle is open, so it must not
    // move.
    MemoryFile file;
    HMMIO handle = nullptr;
    MMCKINFO riff = {};
    // Serves the format chunk first and then the data chunk, which stays entered until Close.
    MMCKINFO chunk = {};
    MMIOINFO buffer = {};
    // Whether the I/O buffer state is ours, to be handed back before the ascents.
    bool bufferTaken = false;
};

MmioWaveWriter::MmioWaveWriter() : state_(std::make_unique<State>()) {}

MmioWaveWriter::~MmioWaveWriter()
{
    if (state_->handle != nullptr && Close() != WaveOk)
        mmioClose(state_->handle, 0);
}

WaveResult MmioWaveWriter::Open(const std::string& path, const WaveFormat& format)
{
    if (state_->handle != nullptr)
        return WaveFailed;
    auto target = std::make_unique<base::ReplacingFile>(path);
    if (!target->IsOpen())
        return WaveFailed;
    state_->file = {};
    state_->bufferTaken = false;
    MMIOINFO open = {};
    open.fccIOProc = MemoryFileCode;
    open.pIOProc = MemoryFileProc;
    // The open message arrives on this thread during mmioOpenA, so the pointer is needed only for
    // that call.
    openingFile = &state_->file;
    state_->handle = mmioOpenA(const_cast<char*>(path.c_str()), &open,
                               MMIO_ALLOCBUF | MMIO_READWRITE | MMIO_CREATE);
    openingFile = nullptr;
    if (state_->handle == nullptr)
        return WaveFailed;
    state_->target = std::move(target);
    WaveResult result = WriteFormatChunks(format);
    if (result == WaveOk)
        result = StartDataChunk();
    // The target is dropped without a commit, and the null handle lets the writer be opened again.
    if (result != WaveOk) {
        mmioClose(state_->handle, 0);
        state_->handle = nullptr;
        state_->target.reset();
    }
    return result;
}

WaveResult MmioWaveWriter::WriteFormatChunks(const WaveFormat& format)
{
    State& s = *state_;
    s.riff = {};
    s.riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioCreateChunk(s.handle, &s.riff, MMIO_CREATERIFF) != MMSYSERR_NOERROR)
        return WaveFailed;
    s.chunk = {};
    s.chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    s.chunk.cksize = FormatChunkBytes;
    if (mmioCreateChunk(s.handle, &s.chunk, 0) != MMSYSERR_NOERROR)
        return WaveFailed;
    auto bytes = FormatChunk(format);
    if (mmioWrite(s.handle, reinterpret_cast<char*>(bytes.data()), FormatChunkBytes) !=
        static_cast<LONG>(FormatChunkBytes))
        return WaveFailed;
    // Leaving the format chunk here makes the data chunk its sibling instead of nesting it inside.
    if (mmioAscend(s.handle, &s.chunk, 0) != MMSYSERR_NOERROR)
        return WaveFailed;
    return WaveOk;
}

WaveResult MmioWaveWriter::StartDataChunk()
{
    State& s = *state_;
    s.chunk = {};
    s.chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    // The size is not known yet and starts at 0; the ascent in Close writes the real one.
    if (mmioCreateChunk(s.handle, &s.chunk, 0) != MMSYSERR_NOERROR)
        return WaveFailed;
    if (mmioGetInfo(s.handle, &s.buffer, 0) != MMSYSERR_NOERROR)
        return WaveFailed;
    s.bufferTaken = true;
    return WaveOk;
}

WaveResult MmioWaveWriter::Write(std::uint32_t count, const std::uint8_t* bytes,
                                 std::uint32_t* written)
{
    State& s = *state_;
    if (s.handle == nullptr)
        return WaveNotOpen;
    if (bytes == nullptr || written == nullptr)
        return WaveInvalidArgument;
    *written = 0;
    while (count > 0) {
        // The dirty flag makes the advance write the full buffer out. A buffer still without room
        // afterwards counts as a failure, since the loop would otherwise copy 0 bytes forever.
        if (s.buffer.pchNext == s.buffer.pchEndWrite) {
            s.buffer.dwFlags |= MMIO_DIRTY;
            // A file with a gap is never put in place.
            if (mmioAdvance(s.handle, &s.buffer, MMIO_WRITE) != MMSYSERR_NOERROR ||
                s.buffer.pchNext == s.buffer.pchEndWrite) {
                s.file.failed = true;
                return WaveFailed;
            }
        }
        // As many bytes at once as the buffer has room for: the same bytes as one at a time.
        const auto room = static_cast<std::uint32_t>(s.buffer.pchEndWrite - s.buffer.pchNext);
        // With room for 100 bytes and a count of 250, 100 are copied, the buffer is advanced, and
        // the other 150 follow as room allows.
        const std::uint32_t piece = std::min(room, count);
        std::memcpy(s.buffer.pchNext, bytes, piece);
        s.buffer.pchNext += piece;
        bytes += piece;
        count -= piece;
        *written += piece;
    }
    return WaveOk;
}

WaveResult MmioWaveWriter::Close()
{
    State& s = *state_;
    // The bytes copied since the last advance exist only in the buffer; the flag gets them written
    // out once the state is handed back.
    s.buffer.dwFlags |= MMIO_DIRTY;
    if (s.handle == nullptr)
        return WaveNotOpen;
    if (s.bufferTaken) {
        if (mmioSetInfo(s.handle, &s.buffer, 0) != MMSYSERR_NOERROR)
            return WaveFailed;
        s.bufferTaken = false;
    }
    // The inner chunk is left first, because the RIFF size has to cover the finished data chunk.
    // Closing flushes the buffer, so the memory file is complete only after it.
    if (mmioAscend(s.handle, &s.chunk, 0) != MMSYSERR_NOERROR ||
        mmioAscend(s.handle, &s.riff, 0) != MMSYSERR_NOERROR ||
        mmioClose(s.handle, 0) != MMSYSERR_NOERROR)
        return WaveFailed;
    s.handle = nullptr;
    // The order matters: a failed memory file never reaches the target, and the commit follows
    // only a full write.
    const bool replaced = !s.file.failed && s.target->Write(s.file.bytes) && s.target->Commit();
    s.target.reset();
    s.file = {};
    return replaced ? WaveOk : WaveFailed;
}

}  // namespace orvkit::audio
