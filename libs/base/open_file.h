// The writes, flushes and copies on an open file that base's file writers share: the replacing
// file and the file made at its own name.
#ifndef ORVKIT_BASE_OPEN_FILE_H
#define ORVKIT_BASE_OPEN_FILE_H

#include <cstddef>
#include <cstdint>

namespace orvkit::base {

class InputFile;

// An open file of the system: a descriptor on POSIX, a HANDLE on Windows.
bool WriteHandle(std::intptr_t handle, const std::uint8_t* bytes, std::size_t count);
// Writes at an offset, then leaves the file position at the end for the writes that follow.
bool WriteHandleAt(std::intptr_t handle, std::uint64_t offset, const std::uint8_t* bytes,
                   std::size_t count);
bool FlushHandle(std::intptr_t handle);
// Only a hint: a failure shows in the flush that follows.
void StartWriteBack(std::intptr_t handle);
bool CloseHandleOf(std::intptr_t handle);
// Appends count bytes of source from offset on: inside the kernel where the system can (Linux,
// one file system), else through a buffer that only ever holds bytes just read. False when the
// source holds fewer or a write fails.
bool CopyRange(std::intptr_t handle, const InputFile& source, std::uint64_t offset,
               std::uint64_t count);

}  // namespace orvkit::base

#endif
