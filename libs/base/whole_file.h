// Reading a whole file into memory with one open and one read into a buffer of its size.
#ifndef ORVKIT_BASE_WHOLE_FILE_H
#define ORVKIT_BASE_WHOLE_FILE_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvkit::base {

// The bytes of the regular file at path (a narrow name, see native_path.h); nothing when it
// cannot be opened or read whole, is no regular file, is larger than limit bytes, or its buffer
// cannot be had. Never throws.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path,
                                                       std::uint64_t limit = UINT32_MAX) noexcept;

}  // namespace orvkit::base

#endif
