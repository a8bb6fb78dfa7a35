#include "stream_commit.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/new_file.h"
#include "stream_files.h"

#include <optional>

namespace orvkit::tools {

namespace {

// The record in the lock file: entries appended one after another, each a kind byte, its side
// files (a flag byte, a length and the name each) and a checksum, so that an entry the process
// did not finish writing reads as absent.
enum RecordKind : std::uint8_t {
    Staging = 'B',   // the side files to be staged; nothing is moved yet
    Replacing = 'S'  // durable before the first rename, with the flags of the side files
};

struct RecordEntry {
    RecordKind kind = Staging;
    std::vector<std::pair<std::string, bool>> sides;
};

std::uint32_t Checksum(std::span<const std::uint8_t> bytes)
{
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const std::uint8_t byte : bytes)
        hash = (hash ^ byte) * 16777619u;
    return hash;
}

std::vector<std::uint8_t> Encode(const RecordEntry& entry)
{
    std::vector<std::uint8_t> bytes;
    base::ByteWriter out(bytes);
    out.u8(entry.kind);
    out.u32le(static_cast<std::uint32_t>(entry.sides.size()));
    for (const auto& [name, flag] : entry.sides) {
        out.u8(flag ? 1 : 0);
        out.u32le(static_cast<std::uint32_t>(name.size()));
        out.bytes(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    }
    out.u32le(Checksum(bytes));
    return bytes;
}

// The last entry written completely; none when there is none.
std::optional<RecordEntry> LastEntry(std::span<const std::uint8_t> record)
{
    std::optional<RecordEntry> last;
    base::ByteReader in(record);
    while (in.remaining() > 0) {
        const std::size_t start = in.position();
        RecordEntry entry;
        std::uint8_t kind = 0;
        std::uint32_t count = 0, checksum = 0;
        if (!in.u8(kind) || (kind != Staging && kind != Replacing) || !in.u32le(count))
            break;
        entry.kind = static_cast<RecordKind>(kind);
        bool complete = true;
        for (std::uint32_t i = 0; complete && i < count; ++i) {
            std::uint8_t flag = 0;
            std::uint32_t length = 0;
            std::span<const std::uint8_t> name;
            complete = in.u8(flag) && in.u32le(length) && in.bytes(length, name);
            if (complete)
                entry.sides.emplace_back(std::string(name.begin(), name.end()), flag != 0);
        }
        const std::size_t end = in.position();
        if (!complete || !in.u32le(checksum) ||
            checksum != Checksum(record.subspan(start, end - start)))
            break;
        last = std::move(entry);
    }
    return last;
}

std::string Final(const std::string& base, std::string_view extension)
{
    return StreamFileName(base, "", extension);
}
std::string Temporary(const std::string& base, std::string_view extension)
{
    return StreamFileName(base, "_temp", extension);
}
std::string Old(const std::string& base, std::string_view extension)
{
    return StreamFileName(base, "_old", extension);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool RecoverStream(const std::string& base, FileSystem& fs, std::ostream& err)
{
    bool anyOld = false, anyTemporary = false, finalMissing = false, restorable = true;
    for (std::string_view extension : StreamFileExtensions) {
        const bool old = fs.Exists(Old(base, extension));
        const bool final = fs.Exists(Final(base, extension));
        anyOld = anyOld || old;
        anyTemporary = anyTemporary || fs.Exists(Temporary(base, extension));
        finalMissing = finalMissing || !final;
        restorable = restorable && (final || old);
    }
    // Originals moved aside while new files still wait under their temporary names (or while
    // a final name is empty) mean the merge stopped before the new stream was complete: every
    // original goes back, over any new file that already took its place, so the stream is the
    // original one again and never a mix.
    if (anyOld && (anyTemporary || finalMissing)) {
        if (!restorable) {
            err << "streamfuse: " << base << " lacks files that no earlier merge kept\n";
            return false;
        }
        for (std::string_view extension : StreamFileExtensions) {
            const std::string old = Old(base, extension);
            if (fs.Exists(old) && !fs.Rename(old, Final(base, extension), true)) {
                err << "streamfuse: cannot restore " << Final(base, extension) << " from " << old
                    << "\n";
                return false;
            }
        }
        for (std::string_view extension : StreamFileExtensions)
            if (fs.Exists(Temporary(base, extension)))
                fs.Remove(Temporary(base, extension));
        err << "streamfuse: restored " << base << " from an interrupted merge\n";
    }
    bool clean = true;
    for (std::string_view extension : StreamFileExtensions)
        for (const std::string& leftover : {Temporary(base, extension), Old(base, extension)})
            if (fs.Exists(leftover)) {
                err << "streamfuse: " << leftover
                    << " is left from an earlier merge; remove it to merge again\n";
                clean = false;
            }
    return clean;
}

StreamMerge::StreamMerge(std::string base, FileSystem& fs)
    : base_(std::move(base)), cdata_(JoinPath(base_, "cdata")), fs_(fs)
{
}

StreamMerge::~StreamMerge()
{
    if (phase_ == Phase::Building)
        RemoveMade(sides_);
    if (phase_ == Phase::Locked || phase_ == Phase::Building)
        lock_->Release();
}

std::string StreamMerge::Staged(const std::string& sideName) const
{
    return JoinPath(cdata_, sideName + ".tmp");
}
std::string StreamMerge::SideFinal(const Side& side) const
{
    return JoinPath(cdata_, side.name);
}
std::string StreamMerge::SideOld(const Side& side) const
{
    return JoinPath(cdata_, side.name + ".old");
}

bool StreamMerge::AnyNewFileWaits(const std::vector<Side>& sides)
{
    for (std::string_view extension : StreamFileExtensions)
        if (fs_.Exists(Temporary(base_, extension)))
            return true;
    for (const Side& side : sides)
        if (fs_.Exists(Staged(side.name)))
            return true;
    return false;
}

void StreamMerge::RemoveMade(const std::vector<Side>& sides)
{
    for (std::string_view extension : StreamFileExtensions)
        if (fs_.Exists(Temporary(base_, extension)))
            fs_.Remove(Temporary(base_, extension));
    for (const Side& side : sides)
        if (fs_.Exists(Staged(side.name)))
            fs_.Remove(Staged(side.name));
}

// Every step can be taken again after a kill halfway: the originals go back first, then the
// side files that were new are removed (known by their flag, since their staged file is gone),
// and the files that still wait under temporary names go last, so that the next run, seeing
// one of them, rolls back again.
bool StreamMerge::RollBack(const std::vector<Side>& sides, std::ostream& err)
{
    bool ok = true;
    for (std::string_view extension : StreamFileExtensions)
        if (fs_.Exists(Old(base_, extension)) &&
            !fs_.Rename(Old(base_, extension), Final(base_, extension), true)) {
            err << "streamfuse: cannot put " << Old(base_, extension) << " back\n";
            ok = false;
        }
    for (const Side& side : sides)
        if (side.replaces && fs_.Exists(SideOld(side)) &&
            !fs_.Rename(SideOld(side), SideFinal(side), true)) {
            err << "streamfuse: cannot put " << SideOld(side) << " back\n";
            ok = false;
        }
    for (const Side& side : sides)
        if (ok && !side.replaces && !fs_.Exists(Staged(side.name)) && fs_.Exists(SideFinal(side)) &&
            !fs_.Remove(SideFinal(side))) {
            err << "streamfuse: cannot delete the new " << SideFinal(side) << "\n";
            ok = false;
        }
    if (!ok)
        return false;
    RemoveMade(sides);
    return true;
}

bool StreamMerge::RollForward(const std::vector<Side>& sides, std::ostream& err)
{
    bool ok = true;
    for (std::string_view extension : StreamFileExtensions)
        if (fs_.Exists(Old(base_, extension)) && !fs_.Remove(Old(base_, extension))) {
            err << "streamfuse: cannot delete " << Old(base_, extension) << "\n";
            ok = false;
        }
    for (const Side& side : sides)
        if (fs_.Exists(SideOld(side)) && !fs_.Remove(SideOld(side))) {
            err << "streamfuse: cannot delete " << SideOld(side) << "\n";
            ok = false;
        }
    if (!sides.empty())
        base::FlushFolder(cdata_);
    return ok;
}

bool StreamMerge::Recover(std::ostream& err)
{
    const std::optional<std::vector<std::uint8_t>> record = lock_->Record();
    if (!record) {
        err << "streamfuse: cannot read " << base_ << "_merge.lock\n";
        return false;
    }
    const std::optional<RecordEntry> entry = LastEntry(*record);
    if (!entry)
        return lock_->Clear();
    std::vector<Side> sides;
    for (const auto& [name, replaces] : entry->sides)
        sides.push_back({name, replaces});
    if (entry->kind == Staging) {
        RemoveMade(sides);
    } else if (AnyNewFileWaits(sides)) {
        if (!RollBack(sides, err))
            return false;
        err << "streamfuse: rolled back an interrupted merge of " << base_ << "\n";
    } else {
        if (!RollForward(sides, err))
            return false;
        err << "streamfuse: finished an interrupted merge of " << base_ << "\n";
    }
    return lock_->Clear();
}

bool StreamMerge::Start(std::ostream& err)
{
    lock_ = std::make_unique<base::LockFile>(base_ + "_merge.lock");
    switch (lock_->state()) {
    case base::LockFile::State::Busy:
        err << "streamfuse: another merge of " << base_
            << " is running; merge again once it has ended\n";
        return false;
    case base::LockFile::State::Failed:
        err << "streamfuse: cannot open the stream " << base_ << " (cannot create " << base_
            << "_merge.lock)\n";
        return false;
    case base::LockFile::State::Taken:
        break;
    }
    if (lock_->leftover() && !Recover(err)) {
        err << "streamfuse: the interrupted merge of " << base_
            << " could not be finished or rolled back; the next run tries again\n";
        phase_ = Phase::Stuck;
        return false;
    }
    phase_ = Phase::Locked;
    return RecoverStream(base_, fs_, err);
}

bool StreamMerge::Begin(const std::vector<std::string>& sideNames, std::ostream& err)
{
    RecordEntry entry{Staging, {}};
    for (const std::string& name : sideNames) {
        const Side side{name, false};
        for (const std::string& inTheWay : {Staged(name), SideOld(side)})
            if (fs_.Exists(inTheWay)) {
                err << "streamfuse: " << inTheWay
                    << " is left from an earlier merge; remove it to merge again\n";
                return false;
            }
        entry.sides.emplace_back(name, false);
    }
    // Not flushed: a kill leaves it in the system's cache, and after a crash of the system the
    // files it names are no more than leftovers, which the next run reports.
    if (!lock_->Append(Encode(entry), false)) {
        err << "streamfuse: cannot write " << base_ << "_merge.lock\n";
        return false;
    }
    for (const std::string& name : sideNames)
        sides_.push_back({name, false});
    phase_ = Phase::Building;
    return true;
}

bool StreamMerge::Commit(std::ostream& err)
{
    RecordEntry entry{Replacing, {}};
    for (Side& side : sides_) {
        side.replaces = fs_.Exists(SideFinal(side));
        entry.sides.emplace_back(side.name, side.replaces);
    }
    if (!lock_->Append(Encode(entry), true)) {
        err << "streamfuse: cannot write " << base_ << "_merge.lock\n";
        return false;
    }

    // From here on the record decides what a run after a kill does.
    auto undo = [&] {
        if (RollBack(sides_, err) && lock_->Clear()) {
            sides_.clear();
            phase_ = Phase::Locked;
        } else {
            err << "streamfuse: the merge of " << base_
                << " could not be rolled back; the next run tries again\n";
            phase_ = Phase::Stuck;
        }
        return false;
    };
    for (std::string_view extension : StreamFileExtensions)
        if (!fs_.Rename(Final(base_, extension), Old(base_, extension), false)) {
            err << "streamfuse: cannot move " << Final(base_, extension)
                << " aside (is it open in another program?)\n";
            return undo();
        }
    for (std::string_view extension : StreamFileExtensions)
        if (!fs_.Rename(Temporary(base_, extension), Final(base_, extension), false)) {
            err << "streamfuse: cannot move the new " << Final(base_, extension) << " into place\n";
            return undo();
        }
    for (const Side& side : sides_) {
        if (side.replaces && !fs_.Rename(SideFinal(side), SideOld(side), false)) {
            err << "streamfuse: cannot move " << SideFinal(side)
                << " aside (is it open in another program?)\n";
            return undo();
        }
        if (!fs_.Rename(Staged(side.name), SideFinal(side), false)) {
            err << "streamfuse: cannot move the side file " << SideFinal(side) << " into place\n";
            return undo();
        }
    }

    // Every new file is in place: the merge is done, whatever follows.
    phase_ = Phase::Committed;
    base::FlushFolder(FolderOf(base_));
    if (!RollForward(sides_, err))
        return false;
    lock_->Release();
    return true;
}

bool RecoverMerge(const std::string& base, FileSystem& fs, std::ostream& err)
{
    StreamMerge merge(base, fs);
    return merge.Start(err);
}

}  // namespace orvkit::tools
