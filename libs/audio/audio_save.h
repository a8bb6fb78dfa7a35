// The audio save: an audio-file asset's side file decoded into a 16-bit PCM WAV file.
//
// The caller (the viewer's Save command) reads the side file, checks the asset and asks for the
// file name only when the check passes:
//
//   uint32_t size = 0;
//   std::unique_ptr<uint8_t[]> side(StreamGetCdataWithSize(asset, stream, &size));
//   if (!side)
//       return;
//   const auto source = audio::ReadAudioSource(
//       asset->typeHash, {asset->data, asset->instanceSize}, {side.get(), size});
//   if (!source)
//       return;  // no dialog, no file
//   ... ask for the path ...
//   audio::SaveAudioWave(path, *source);
#ifndef ORVKIT_AUDIO_AUDIO_SAVE_H
#define ORVKIT_AUDIO_AUDIO_SAVE_H

#include "audio/audio_asset.h"
#include "audio/wave_format.h"

#include <string>

namespace orvkit::audio {

// Writes the source's blocks, decoded, as a WAV file at path (a narrow name) that replaces any
// file there as a whole; its header states exactly the samples written. WaveOk when the file is
// in place; on failure the previous file stays as it was.
WaveResult SaveAudioWave(const std::string& path, const AudioSource& source);

}  // namespace orvkit::audio

#endif
