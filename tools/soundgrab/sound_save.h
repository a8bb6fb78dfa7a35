// soundgrab's Save audio: an audio asset as a loose file, with its listing and a copy of its
// side file.
#ifndef ORVKIT_SOUNDGRAB_SOUND_SAVE_H
#define ORVKIT_SOUNDGRAB_SOUND_SAVE_H

#include "file_system.h"

#include <orvkit/orvkit.h>

#include <cstdint>
#include <string>

namespace orvkit::tools {

struct SoundSaveReport {
    bool looseFileWritten = false;
    bool listingWritten = false;
    bool sideFileCopied = false;
};

// Saves the asset at index of the stream's newest stream into folder. Nothing is written when
// the folder is no folder, the index names no asset or the asset has no data. The asset stays
// loaded; it is never relocated.
SoundSaveReport SaveAudio(Manifest& stream, std::uint32_t index, const std::string& folder,
                          FileSystem& fs);

}  // namespace orvkit::tools

#endif
