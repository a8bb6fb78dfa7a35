// The WAV writer of the build: over the multimedia file I/O on Windows, our own RIFF writer
// elsewhere. Both write the same bytes.
#ifndef ORVKIT_AUDIO_WAVE_FILE_WRITER_H
#define ORVKIT_AUDIO_WAVE_FILE_WRITER_H

#if defined(_WIN32)
#include "audio/mmio_wave_writer.h"
#else
#include "audio/riff_wave_writer.h"
#endif

namespace orvkit::audio {

#if defined(_WIN32)
using WaveFileWriter = MmioWaveWriter;
#else
using WaveFileWriter = RiffWaveWriter;
#endif

}  // namespace orvkit::audio

#endif
