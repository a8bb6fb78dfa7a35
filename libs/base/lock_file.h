// A lock file: held by one process at a time and let go by the system when that process ends,
// however it ends, so that a file left at the name tells a holder that died from one that is
// still at work. It carries a small record (what its holder has begun) for whoever takes it
// next. POSIX: an flock on the file; Windows: the file held open without sharing.
#ifndef ORVKIT_BASE_LOCK_FILE_H
#define ORVKIT_BASE_LOCK_FILE_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvkit::base {

class LockFile {
public:
    enum class State { Taken, Busy, Failed };

    // Creates the file at path (a narrow name, see native_path.h), or opens the one there, and
    // takes it without waiting.
    explicit LockFile(std::string path);
    // Lets the lock go and leaves the file with its record, as a holder that died would.
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Busy when another process (or another LockFile of this one) holds it.
    State state() const { return state_; }
    // Taken from a holder that ended without Release: its record is what it left.
    bool leftover() const { return leftover_; }

    // The record: every byte appended since the file was made or cleared.
    std::optional<std::vector<std::uint8_t>> Record();
    // Adds bytes to the record and flushes them to the disk when durable is set.
    bool Append(std::span<const std::uint8_t> bytes, bool durable);
    // Empties the record.
    bool Clear();
    // Removes the file and lets the lock go; true when the file is gone.
    bool Release();

private:
    void Close();

    std::string path_;
    std::intptr_t handle_ = -1;
    State state_ = State::Failed;
    bool leftover_ = false;
};

}  // namespace orvkit::base

#endif
