#pragma once
// The movie file around the tags: signature, version, length, frame rectangle, and the
// compressed body of CWS movies.

#include <cstdint>
#include <span>

#include "movie_bytes.h"

namespace orvkit::tools {

// Converts a whole movie file (FWS or CWS, version 6 or 7) into an uncompressed movie whose
// actions are standard; throws MalformedMovie for anything it cannot convert safely.
Bytes ConvertMovie(std::span<const uint8_t> file);

// The movie of a CWS file: its first 8 bytes with the signature made FWS, then the inflated
// body, which must fill exactly the length the header announces.
Bytes InflateMovie(std::span<const uint8_t> file);

// Bytes before the first tag: 8, the frame rectangle, frame rate and frame count.
size_t MovieHeaderLength(std::span<const uint8_t> movie);

}  // namespace orvkit::tools
