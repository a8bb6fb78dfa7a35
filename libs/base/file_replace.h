// Replacing a file only once its new contents are safely on disk: the bytes go to a temporary
// file created beside the target, are flushed to the disk, and only then is the temporary file
// renamed over the target (and, on POSIX, the folder flushed). A failure at any step removes the
// temporary file and leaves a file already at the target as it was; a writer killed at any moment
// leaves the target either old or new, never cut.
//
// The temporary file is created exclusively, so a file or link planted at its name is never
// followed or overwritten. Its name is short and of a fixed length whatever the target's (a legal
// target name never fails for it), derived from the target's file name so that the next writer of
// the same target removes what a killed one left, and held open (locked on POSIX) while it is
// written, so that two writers of one target never share it.
#ifndef ORVKIT_BASE_FILE_REPLACE_H
#define ORVKIT_BASE_FILE_REPLACE_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace orvkit::base {

class InputFile;

class ReplacingFile {
public:
    // Creates the temporary file beside target (a narrow name, see native_path.h).
    explicit ReplacingFile(std::string target);
    // Without a successful Commit the temporary file is removed and the target stays as it was.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // False when the temporary file could not be created; every later call then fails.
    bool IsOpen() const { return open_; }
    // Buffered; a failure is remembered and makes Commit fail.
    bool Write(const void* bytes, std::size_t count);
    bool Write(std::span<const std::uint8_t> bytes) { return Write(bytes.data(), bytes.size()); }
    // Writes over bytes written before, from offset on: a field in front that is known only once
    // what follows has been written (a length). Bytes that do not all lie in what was written are
    // a failure, as a failed write is; the file's end stays where it was.
    bool Overwrite(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // Appends count bytes of source from offset on. Where the system can, the file system copies
    // them without their passing through this process (Linux); elsewhere they go through a
    // buffer. A source that ends before them is a failure, as a failed write is.
    bool CopyFrom(const InputFile& source, std::uint64_t offset, std::uint64_t count);
    // Hands what is buffered to the system and has it begin writing the bytes to the disk without
    // waiting for them (on Linux), so that a Commit made later waits less. False when the
    // buffered bytes could not be handed over, as for Write.
    bool StartFlush();
    // Flushes the bytes to the disk and renames the temporary file over the target. True when the
    // target now holds exactly what was written.
    bool Commit();

    const std::string& target() const { return target_; }
    // The name of the temporary file, for tests.
    const std::string& temporary() const { return temporary_; }

private:
    friend class ReplacingFileQueue;
    // The folder's flush may be left to a caller that renames many files into it.
    bool Commit(bool flushFolder);
    bool WriteOut(const std::uint8_t* bytes, std::size_t count);
    void Abandon();

    std::string target_;
    std::string temporary_;
    std::intptr_t handle_ = -1;
    bool open_ = false;
    bool failed_ = false;
    std::uint64_t writtenOut_ = 0;  // bytes handed to the system; the buffer follows them
    std::vector<std::uint8_t> buffer_;
};

// The whole contents in one call.
bool ReplaceFileContents(const std::string& target, std::span<const std::uint8_t> bytes);
bool ReplaceFileContents(const std::string& target, std::string_view text);

// Files replaced one after another, each on its own (one that fails leaves its target as it was
// and fails alone, as with a single ReplacingFile), with their flushes overlapped: a complete
// file's bytes begin going to the disk as it is added, up to depth files wait, and the next one
// to come commits them (each flushed, then renamed) in the order they came. Each file is on the
// disk before it takes its target's name; the folders that files were renamed into are flushed
// once, at Finish. Files still waiting when the queue goes without Finish are abandoned: their
// targets stay as they were.
class ReplacingFileQueue {
public:
    explicit ReplacingFileQueue(std::size_t depth = 16) : depth_(depth) {}

    // Takes a file whose bytes are all written.
    void Add(std::unique_ptr<ReplacingFile> file);
    // Commits every file that waits: before the caller makes anything that may take the name of
    // one of them (a folder).
    void CommitWaiting();
    // Commits every file that waits, then flushes the folders of all that were committed.
    void Finish();

    // Files committed so far, and files that could not be.
    std::uint32_t replaced() const { return replaced_; }
    std::uint32_t failed() const { return failed_; }

private:
    void CommitOldest();

    std::size_t depth_;
    std::deque<std::unique_ptr<ReplacingFile>> waiting_;
    std::set<std::string> folders_;  // of the files renamed since the last folder flush
    std::uint32_t replaced_ = 0;
    std::uint32_t failed_ = 0;
};

// Several files replaced as one: each new file goes to a temporary file beside its target as it
// is added, and only when all of them are there and on the disk are the targets replaced, in the
// order they were added. When one of them cannot be replaced, the targets replaced so far get
// their old contents back (or are removed again when they were new), so that the set is either
// all new or all as it was, and no temporary file stays behind.
class ReplacingFileSet {
public:
    ReplacingFileSet() = default;
    // Without a successful Commit every temporary file is removed and every target stays.
    ~ReplacingFileSet();
    ReplacingFileSet(const ReplacingFileSet&) = delete;
    ReplacingFileSet& operator=(const ReplacingFileSet&) = delete;

    // The new contents of target, written to its temporary file now. False when they could not
    // be; the set then fails as a whole.
    bool Add(const std::string& target, std::span<const std::uint8_t> bytes);
    bool Add(const std::string& target, std::string_view text);
    // A name beside target for another writer (one that writes through ReplaceFileContents) to
    // put the new file at; Commit takes the file from there, and fails when it is not there.
    std::string Stage(const std::string& target);
    // Replaces every target. True when each now holds its new contents.
    bool Commit();

private:
    // Names beside the target are kept as slots, since a set may hold many thousand members.
    struct Member {
        std::string target;
        std::int16_t slot = 0;         // of its temporary name
        std::int16_t backupSlot = -1;  // of the old target's second name while the set goes in
        bool staged = false;           // written by another writer at the staging name
        bool moved = false;            // the old target was moved to its second name, not linked
        bool placed = false;           // the temporary file has become the target
    };
    static std::string Temporary(const Member& member);
    static std::string Backup(const Member& member);
    void RollBack();

    std::vector<Member> members_;
    bool failed_ = false;
};

// The steps at which a test can make a replace fail, to see that the old file stays: the next
// time the step is reached, or with skip, the time after skip more.
enum class ReplaceStep { None, Create, Write, Flush, Rename };
void FailNextReplaceAt(ReplaceStep step, int skip = 0);

}  // namespace orvkit::base

#endif
