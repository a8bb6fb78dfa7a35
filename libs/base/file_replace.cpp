#include "base/file_replace.h"

#include "base/input_file.h"
#include "base/native_path.h"
#include "base/open_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <set>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvkit::base {

namespace {

constexpr std::size_t BufferSize = std::size_t(1) << 20;
// Writers of one target take the first free slot; more at once than this is refused.
constexpr int Slots = 64;

thread_local ReplaceStep injectedFault = ReplaceStep::None;
thread_local int injectedSkip = 0;

bool Injected(ReplaceStep step)
{
    if (injectedFault != step)
        return false;
    if (injectedSkip > 0) {
        --injectedSkip;
        return false;
    }
    injectedFault = ReplaceStep::None;
    return true;
}

std::size_t FolderLength(std::string_view target)
{
    const std::size_t slash = target.find_last_of("\\/");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// "~" + 8 hex digits of the target's file name + "." + slot + suffix in the target's folder.
std::string TemporaryName(std::string_view target, int slot, const char* suffix = ".tmp")
{
    const std::size_t folder = FolderLength(target);
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : target.substr(folder))
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char name[40];
    std::snprintf(name, sizeof name, "~%08x.%d%s", static_cast<unsigned>(hash), slot, suffix);
    return std::string(target.substr(0, folder)) + name;
}

#if defined(_WIN32)
// Absolute and with the long-name prefix, so that a temporary name longer than the target's
// never meets the old length limit of paths.
std::wstring WidePath(const std::string& path)
{
    const std::wstring wide = NativePath(path).wstring();
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    full.resize(length);
    if (full.rfind(L"\\\\?\\", 0) == 0)
        return full;
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::intptr_t CreateTemporary(const std::string& name)
{
    const std::wstring wide = WidePath(name);
    // A writer that died left its file closed: it can be removed. One that runs holds it open
    // without delete sharing, and the removal fails.
    DeleteFileW(wide.c_str());
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(file);
}

bool RenameOver(const std::string& from, const std::string& to)
{
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void RemoveFile(const std::string& name)
{
    DeleteFileW(WidePath(name).c_str());
}

void FlushFolderOf(const std::string&) {}

// Each member of a set is flushed as it is written: Windows has no flush of a whole volume that
// a user without rights may call.
constexpr bool FlushEachMember = true;
bool FlushFoldersOf(const std::set<std::string>&)
{
    return true;
}

// The old target moved aside, to be moved back if the set cannot be completed.
bool KeepOld(const std::string& target, const std::string& backup, bool& moved)
{
    moved = true;
    return MoveFileExW(WidePath(target).c_str(), WidePath(backup).c_str(),
                       MOVEFILE_WRITE_THROUGH) != 0;
}
#else
// A writer that died left its file unlocked: it is removed, unless the name has meanwhile come to
// name another file. A link planted there is removed without being followed.
void RemoveIfAbandoned(const std::string& name)
{
    const int file = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) {
        if (errno == ELOOP)
            unlink(name.c_str());
        return;
    }
    struct stat opened, named;
    if (flock(file, LOCK_EX | LOCK_NB) == 0 && fstat(file, &opened) == 0 &&
        lstat(name.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino)
        unlink(name.c_str());
    close(file);
}

std::intptr_t CreateTemporary(const std::string& name)
{
    const std::string native = FileSystemName(name);
    RemoveIfAbandoned(native);
    const int file =
        open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0)
        return -1;
    // Held until the file is renamed or removed: it tells a running writer from a dead one.
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        close(file);
        unlink(native.c_str());
        return -1;
    }
    return file;
}

bool RenameOver(const std::string& from, const std::string& to)
{
    return std::rename(FileSystemName(from).c_str(), FileSystemName(to).c_str()) == 0;
}

void RemoveFile(const std::string& name)
{
    unlink(FileSystemName(name).c_str());
}

// The rename is durable only once the folder that holds both names is on the disk too. Some file
// systems cannot flush a folder; the file is in place then all the same.
void FlushFolderOf(const std::string& target)
{
    const std::string native = FileSystemName(target);
    const std::size_t folder = FolderLength(native);
    const std::string name = folder == 0 ? std::string(".") : native.substr(0, folder);
    const int file = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file >= 0) {
        fsync(file);
        close(file);
    }
}

// One flush per file system rather than per file: a screen of ten thousand small files would
// otherwise wait for ten thousand journal commits.
constexpr bool FlushEachMember = false;
bool FlushFoldersOf(const std::set<std::string>& folders)
{
    bool flushed = true;
    for (const std::string& folder : folders) {
        const int file =
            open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (file < 0)
            return false;
#if defined(__linux__)
        flushed = syncfs(file) == 0 && flushed;
#else
        sync();
#endif
        close(file);
    }
    return flushed;
}

// The old target kept under a second name (a hard link: the target never goes missing meanwhile),
// to be put back if the set cannot be completed. Where the file system has no links it is moved.
bool KeepOld(const std::string& target, const std::string& backup, bool& moved)
{
    const std::string from = FileSystemName(target), to = FileSystemName(backup);
    moved = false;
    if (link(from.c_str(), to.c_str()) == 0)
        return true;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != EXDEV)
        return false;
    struct stat old;
    if (lstat(from.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
        return false;
    moved = true;
    return std::rename(from.c_str(), to.c_str()) == 0;
}
#endif

}  // namespace

void FailNextReplaceAt(ReplaceStep step, int skip)
{
    injectedFault = step;
    injectedSkip = skip;
}

ReplacingFile::ReplacingFile(std::string target) : target_(std::move(target))
{
    if (target_.empty() || FolderLength(target_) == target_.size() || Injected(ReplaceStep::Create))
        return;
    for (int slot = 0; slot < Slots && !open_; ++slot) {
        temporary_ = TemporaryName(target_, slot);
        handle_ = CreateTemporary(temporary_);
        open_ = handle_ >= 0;
    }
    if (open_)
        buffer_.reserve(BufferSize);
}

ReplacingFile::~ReplacingFile()
{
    Abandon();
}

bool ReplacingFile::WriteOut(const std::uint8_t* bytes, std::size_t count)
{
    if (count > 0 && (Injected(ReplaceStep::Write) || !WriteHandle(handle_, bytes, count)))
        failed_ = true;
    if (!failed_)
        writtenOut_ += count;
    return !failed_;
}

bool ReplacingFile::Overwrite(std::uint64_t offset, std::span<const std::uint8_t> bytes)
{
    if (!open_ || failed_)
        return false;
    const std::uint64_t written = writtenOut_ + buffer_.size();
    if (offset > written || bytes.size() > written - offset) {
        failed_ = true;
        return false;
    }
    if (offset >= writtenOut_) {
        // Still in the buffer: changed there, at no cost.
        std::memcpy(buffer_.data() + (offset - writtenOut_), bytes.data(), bytes.size());
        return true;
    }
    if (offset + bytes.size() > writtenOut_) {
        if (!WriteOut(buffer_.data(), buffer_.size()))
            return false;
        buffer_.clear();
    }
    if (!bytes.empty() && (Injected(ReplaceStep::Write) ||
                           !WriteHandleAt(handle_, offset, bytes.data(), bytes.size())))
        failed_ = true;
    return !failed_;
}

bool ReplacingFile::Write(const void* bytes, std::size_t count)
{
    if (!open_ || failed_)
        return false;
    const auto* data = static_cast<const std::uint8_t*>(bytes);
    if (buffer_.size() + count <= BufferSize) {
        buffer_.insert(buffer_.end(), data, data + count);
        return true;
    }
    if (!WriteOut(buffer_.data(), buffer_.size()))
        return false;
    buffer_.clear();
    if (count >= BufferSize)
        return WriteOut(data, count);
    buffer_.insert(buffer_.end(), data, data + count);
    return true;
}

bool ReplacingFile::CopyFrom(const InputFile& source, std::uint64_t offset, std::uint64_t count)
{
    if (!open_ || failed_ || !WriteOut(buffer_.data(), buffer_.size()))
        return false;
    buffer_.clear();
    if (count > 0 && (Injected(ReplaceStep::Write) || !CopyRange(handle_, source, offset, count)))
        failed_ = true;
    if (!failed_)
        writtenOut_ += count;
    return !failed_;
}

bool ReplacingFile::StartFlush()
{
    if (!open_ || failed_ || !WriteOut(buffer_.data(), buffer_.size()))
        return false;
    buffer_.clear();
    StartWriteBack(handle_);
    return true;
}

bool ReplacingFile::Commit()
{
    return Commit(true);
}

bool ReplacingFile::Commit(bool flushFolder)
{
    if (!open_ || failed_ || !WriteOut(buffer_.data(), buffer_.size())) {
        Abandon();
        return false;
    }
    buffer_.clear();
    const bool flushed = !Injected(ReplaceStep::Flush) && FlushHandle(handle_);
    const bool closed = CloseHandleOf(handle_);
    handle_ = -1;
    if (!flushed || !closed || Injected(ReplaceStep::Rename) || !RenameOver(temporary_, target_)) {
        RemoveFile(temporary_);
        open_ = false;
        return false;
    }
    open_ = false;
    if (flushFolder)
        FlushFolderOf(target_);
    return true;
}

void ReplacingFile::Abandon()
{
    if (handle_ >= 0) {
        CloseHandleOf(handle_);
        handle_ = -1;
    }
    if (open_)
        RemoveFile(temporary_);
    open_ = false;
}

bool ReplaceFileContents(const std::string& target, std::span<const std::uint8_t> bytes)
{
    ReplacingFile file(target);
    return file.Write(bytes) && file.Commit();
}

bool ReplaceFileContents(const std::string& target, std::string_view text)
{
    return ReplaceFileContents(
        target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void ReplacingFileQueue::Add(std::unique_ptr<ReplacingFile> file)
{
    // Its bytes go to the disk while the files that wait are committed. One whose bytes cannot
    // all be handed over fails in its Commit.
    file->StartFlush();
    // Committed together, the files that wait share the journal's commits.
    if (waiting_.size() >= depth_)
        CommitWaiting();
    waiting_.push_back(std::move(file));
}

void ReplacingFileQueue::CommitOldest()
{
    ReplacingFile& file = *waiting_.front();
    if (file.Commit(false)) {
        ++replaced_;
        folders_.insert(file.target().substr(0, FolderLength(file.target())));
    } else {
        ++failed_;
    }
    waiting_.pop_front();
}

void ReplacingFileQueue::CommitWaiting()
{
    while (!waiting_.empty())
        CommitOldest();
}

void ReplacingFileQueue::Finish()
{
    CommitWaiting();
    for (const std::string& folder : folders_)
        FlushFolderOf(folder);
    folders_.clear();
}

std::string ReplacingFileSet::Temporary(const Member& member)
{
    return TemporaryName(member.target, member.slot, member.staged ? ".stage" : ".tmp");
}

std::string ReplacingFileSet::Backup(const Member& member)
{
    return TemporaryName(member.target, member.backupSlot, ".old");
}

ReplacingFileSet::~ReplacingFileSet()
{
    for (const Member& member : members_)
        if (!member.placed)
            RemoveFile(Temporary(member));
}

bool ReplacingFileSet::Add(const std::string& target, std::span<const std::uint8_t> bytes)
{
    if (failed_)
        return false;
    Member member{target};
    std::intptr_t handle = -1;
    if (!target.empty() && FolderLength(target) != target.size() && !Injected(ReplaceStep::Create))
        for (int slot = 0; slot < Slots && handle < 0; ++slot) {
            member.slot = static_cast<std::int16_t>(slot);
            handle = CreateTemporary(Temporary(member));
        }
    if (handle < 0) {
        failed_ = true;
        return false;
    }
    // Closed at once: a set may hold more files than a process may keep open.
    const bool written = (bytes.empty() || (!Injected(ReplaceStep::Write) &&
                                            WriteHandle(handle, bytes.data(), bytes.size()))) &&
                         (!FlushEachMember || FlushHandle(handle));
    const bool closed = CloseHandleOf(handle);
    members_.push_back(std::move(member));
    failed_ = !written || !closed;
    return !failed_;
}

bool ReplacingFileSet::Add(const std::string& target, std::string_view text)
{
    return Add(target, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string ReplacingFileSet::Stage(const std::string& target)
{
    Member member{target};
    member.staged = true;
    while (std::any_of(members_.begin(), members_.end(), [&](const Member& other) {
        return other.staged && other.slot == member.slot && other.target == target;
    }))
        ++member.slot;
    std::string name = Temporary(member);
    // What a killed run left at this name is no file of this set.
    RemoveFile(name);
    members_.push_back(std::move(member));
    return name;
}

bool ReplacingFileSet::Commit()
{
    namespace fs = std::filesystem;
    std::set<std::string> folders;
    for (const Member& member : members_) {
        std::error_code error;
        if (member.staged &&
            !fs::is_regular_file(fs::symlink_status(NativePath(Temporary(member)), error)))
            failed_ = true;  // its writer did not write it
        folders.insert(FileSystemName(member.target.substr(0, FolderLength(member.target))));
    }
    if (failed_ || Injected(ReplaceStep::Flush) || (!FlushEachMember && !FlushFoldersOf(folders))) {
        failed_ = true;
        return false;
    }
    for (Member& member : members_) {
        std::error_code error;
        const fs::file_status old = fs::symlink_status(NativePath(member.target), error);
        bool kept = true;
        if (fs::exists(old)) {
            kept = fs::is_regular_file(old);
            for (int slot = 0; kept && slot < Slots && member.backupSlot < 0; ++slot) {
                if (!fs::exists(fs::symlink_status(
                        NativePath(TemporaryName(member.target, slot, ".old")), error)))
                    member.backupSlot = static_cast<std::int16_t>(slot);
            }
            kept = kept && member.backupSlot >= 0 &&
                   KeepOld(member.target, Backup(member), member.moved);
            if (!kept) {
                member.backupSlot = -1;
                member.moved = false;
            }
        }
        if (!kept || Injected(ReplaceStep::Rename) ||
            !RenameOver(Temporary(member), member.target)) {
            RollBack();
            return false;
        }
        member.placed = true;
    }
    for (const Member& member : members_)
        if (member.backupSlot >= 0)
            RemoveFile(Backup(member));
    for (const std::string& folder : folders)
        FlushFolderOf(folder.empty() ? std::string() : folder + "/");
    return true;
}

void ReplacingFileSet::RollBack()
{
    failed_ = true;
    for (auto member = members_.rbegin(); member != members_.rend(); ++member) {
        if (member->placed || member->moved) {
            if (member->backupSlot >= 0)
                RenameOver(Backup(*member), member->target);
            else
                RemoveFile(member->target);
        } else if (member->backupSlot >= 0) {
            RemoveFile(Backup(*member));
        }
        if (!member->placed)
            RemoveFile(Temporary(*member));
        member->placed = false;
        member->moved = false;
        member->backupSlot = -1;
    }
}

}  // namespace orvkit::base
