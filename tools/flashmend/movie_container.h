#pragma once
// The movie file around the tags: signature, version, length, frame rectangle, and the
// compressed body of CWS movies.

#include <cstdint>
#include <span>

#include "movie_bytes.h"

namespace orvkit::tools {

// Where a converted movie goes, front to back; its file length, at byte 4, comes last.
class MovieSink {
public:
    virtual ~MovieSink() = default;
    virtual void Write(std::span<const uint8_t> bytes) = 0;
    virtual void WriteFileLength(uint32_t length) = 0;
};

// Converts a whole movie file (FWS or CWS, version 6 or 7) into an uncompressed movie whose
// actions are standard, written to `sink` as the walk goes; throws MalformedMovie for anything
// it cannot convert safely, which may come after part of the movie has been written.
void ConvertMovie(std::span<const uint8_t> file, MovieSink& sink);
// The same into memory.
Bytes ConvertMovie(std::span<const uint8_t> file);

// Bytes before the first tag: 8, the frame rectangle, frame rate and frame count.
size_t MovieHeaderLength(std::span<const uint8_t> movie);

}  // namespace orvkit::tools
