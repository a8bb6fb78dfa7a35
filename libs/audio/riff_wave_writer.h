// A RIFF WAVE file written by our own code: the "RIFF" chunk of form "WAVE" with a "fmt " chunk
// and a "data" chunk, whose sizes are filled in when the file is closed. The bytes go to a
// replacing file as they come, which takes the target's place when the writer is closed, so a
// failed save leaves the previous file as it was. Gives the same bytes as the multimedia writer
// of the Windows build.
#ifndef ORVKIT_AUDIO_RIFF_WAVE_WRITER_H
#define ORVKIT_AUDIO_RIFF_WAVE_WRITER_H

#include "audio/wave_format.h"

#include "base/file_replace.h"

#include <cstdint>
#include <memory>
#include <string>

namespace orvkit::audio {

class RiffWaveWriter {
public:
    RiffWaveWriter() = default;
    // Closes the writer when it is still open.
    ~RiffWaveWriter();
    RiffWaveWriter(const RiffWaveWriter&) = delete;
    RiffWaveWriter& operator=(const RiffWaveWriter&) = delete;

    // Starts the file for path (a narrow name) with the format's chunk, inside the "data" chunk;
    // WaveFailed when the file cannot be created.
    WaveResult Open(const std::string& path, const WaveFormat& format);
    // Appends count bytes to the "data" chunk; written receives how many were taken.
    WaveResult Write(std::uint32_t count, const std::uint8_t* bytes, std::uint32_t* written);
    // States the chunk sizes and replaces the file at the path. Ends the writer whatever the
    // outcome; WaveFailed when the file could not be replaced.
    WaveResult Close();

private:
    std::unique_ptr<base::ReplacingFile> file_;
    std::uint64_t dataSize_ = 0;
    bool failed_ = false;
};

}  // namespace orvkit::audio

#endif
