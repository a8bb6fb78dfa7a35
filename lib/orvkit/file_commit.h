// Replacing a file only once its new contents are safely on disk.
#ifndef ORVKIT_FILE_COMMIT_H
#define ORVKIT_FILE_COMMIT_H

#include <cstddef>
#include <cstdint>

namespace orvkit {

// Writes size bytes to a temporary file beside path, checks every write and the close, and only
// then renames it over path. On failure the temporary file is removed and a file already at
// path stays as it was. Returns whether path now holds the new contents.
bool CommitFile(const char* path, const std::uint8_t* data, std::size_t size) noexcept;

}  // namespace orvkit

#endif
