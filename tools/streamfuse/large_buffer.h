// Room for a stream's whole instance data, which is filled once and then only read.
#ifndef ORVKIT_STREAMFUSE_LARGE_BUFFER_H
#define ORVKIT_STREAMFUSE_LARGE_BUFFER_H

#include <cstddef>
#include <cstdint>
#include <memory>

namespace orvkit::tools {

// size bytes, not zero-filled; null when they cannot be had.
std::unique_ptr<std::uint8_t[]> NewLargeBuffer(std::size_t size);

}  // namespace orvkit::tools

#endif
