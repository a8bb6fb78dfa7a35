// The RIFF WAVE writer of the Windows build, over the multimedia file I/O: the chunks are created
// and ascended out of by the system's RIFF functions, and the samples go straight into its I/O
// buffer. The file it writes is a memory file of our own, which replaces the target as a whole
// when the writer is closed, so a failed save leaves the previous file as it was.
#ifndef ORVKIT_AUDIO_MMIO_WAVE_WRITER_H
#define ORVKIT_AUDIO_MMIO_WAVE_WRITER_H

#include "audio/wave_format.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvkit::audio {

class MmioWaveWriter {
public:
    MmioWaveWriter();
    // Closes the writer when it is still open.
    ~MmioWaveWriter();
    MmioWaveWriter(const MmioWaveWriter&) = delete;
    MmioWaveWriter& operator=(const MmioWaveWriter&) = delete;

    // Opens the file for path (a narrow name), writes the format's chunks and enters the "data"
    // chunk with the I/O buffer taken over.
    WaveResult Open(const std::string& path, const WaveFormat& format);
    // Copies count bytes into the I/O buffer, advancing it whenever it is full; written receives
    // how many were taken.
    WaveResult Write(std::uint32_t count, const std::uint8_t* bytes, std::uint32_t* written);
    // Hands the buffer back, ascends out of "data" and "RIFF", closes, and replaces the file at
    // the path. WaveFailed when a step fails; the file is then left open, and the target as it
    // was.
    WaveResult Close();

private:
    struct State;
    WaveResult WriteFormatChunks(const WaveFormat& format);
    WaveResult StartDataChunk();

    std::unique_ptr<State> state_;
};

}  // namespace orvkit::audio

#endif
