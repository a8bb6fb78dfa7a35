#include "stream_commit.h"

#include "stream_files.h"

namespace orvkit::tools {

namespace {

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

void DiscardStaged(const std::string& base, const std::vector<StagedSideFile>& sideFiles,
                   FileSystem& fs)
{
    for (std::string_view extension : StreamFileExtensions)
        fs.Remove(Temporary(base, extension));
    for (const StagedSideFile& side : sideFiles)
        fs.Remove(side.temporary);
}

bool CommitStream(const std::string& base, const std::vector<StagedSideFile>& sideFiles,
                  FileSystem& fs, std::ostream& err)
{
    const std::size_t count = StreamFileExtensions.size();
    auto undoMovedAside = [&](std::size_t moved) {
        for (std::size_t i = 0; i < moved; ++i)
            fs.Rename(Old(base, StreamFileExtensions[i]), Final(base, StreamFileExtensions[i]),
                      true);
    };

    for (std::size_t i = 0; i < count; ++i) {
        const std::string final = Final(base, StreamFileExtensions[i]);
        if (!fs.Rename(final, Old(base, StreamFileExtensions[i]), false)) {
            err << "streamfuse: cannot move " << final
                << " aside (is it open in another program?)\n";
            undoMovedAside(i);
            DiscardStaged(base, sideFiles, fs);
            return false;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::string final = Final(base, StreamFileExtensions[i]);
        if (!fs.Rename(Temporary(base, StreamFileExtensions[i]), final, false)) {
            err << "streamfuse: cannot move the new " << final << " into place\n";
            undoMovedAside(count);
            DiscardStaged(base, sideFiles, fs);
            return false;
        }
    }

    // The new stream is in place; what follows can no longer bring the old one back.
    bool ok = true;
    for (const StagedSideFile& side : sideFiles)
        if (!fs.Rename(side.temporary, side.final, true)) {
            err << "streamfuse: cannot move the side file " << side.final << " into place\n";
            fs.Remove(side.temporary);
            ok = false;
        }
    for (std::string_view extension : StreamFileExtensions)
        if (!fs.Remove(Old(base, extension))) {
            err << "streamfuse: cannot delete " << Old(base, extension) << "\n";
            ok = false;
        }
    return ok;
}

}  // namespace orvkit::tools
