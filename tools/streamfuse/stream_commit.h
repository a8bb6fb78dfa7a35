// Replacing a stream's four files and the side files of its cdata folder as one step, done
// completely or not at all, even when the process is killed halfway.
//
// The new files are made under temporary names ("%s_temp.*", "cdata\<name>.tmp"); then the
// originals are moved aside ("%s_old.*", "cdata\<name>.old"), the new files take their names,
// and only then are the originals deleted. The merge holds a lock file beside the stream
// ("%s_merge.lock") from start to end, with a record of what it has begun: the side files it
// stages, and before the first rename which of them replace one already there. A run that finds
// the lock file left by one that died finishes that merge (when every new file was in place) or
// rolls it back (when any was not) before it does its own; a run that finds it held refuses.
#ifndef ORVKIT_STREAMFUSE_STREAM_COMMIT_H
#define ORVKIT_STREAMFUSE_STREAM_COMMIT_H

#include "base/lock_file.h"
#include "file_system.h"

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace orvkit::tools {

// Puts back the original files of a stream whose merge stopped before the new files were all in
// place, when no lock file tells what that merge did (a merge of an earlier version), and removes
// its "_temp" files. Then true when no "_temp" or "_old" file of the stream is left; each one
// left is reported on err.
bool RecoverStream(const std::string& base, FileSystem& fs, std::ostream& err);

class StreamMerge {
public:
    StreamMerge(std::string base, FileSystem& fs);
    // Unless committed, removes what the merge made and lets the lock go; after a commit or an
    // undo that failed halfway, leaves everything for the next run to finish.
    ~StreamMerge();
    StreamMerge(const StreamMerge&) = delete;
    StreamMerge& operator=(const StreamMerge&) = delete;

    // Takes the lock; a merge that was killed is finished or rolled back first, and leftovers
    // that no recorded merge explains stop this one. False, reported on err, when the merge
    // cannot go on.
    bool Start(std::ostream& err);
    // Records the side files (names in the loose folder) that are to be staged, before anything
    // is made. False, reported on err, when something is in the way of their temporary names.
    bool Begin(const std::vector<std::string>& sideNames, std::ostream& err);

    // The name a side file is staged at until the commit.
    std::string Staged(const std::string& sideName) const;

    // Moves every new file into place and deletes the originals; when that cannot be done, every
    // file is as it was. False, reported on err, in that case, and when the originals could not
    // all be deleted (the next run deletes them).
    bool Commit(std::ostream& err);

private:
    struct Side {
        std::string name;
        bool replaces = false;  // a side file of that name was there before
    };
    enum class Phase { Idle, Locked, Building, Committed, Stuck };

    std::string SideFinal(const Side& side) const;
    std::string SideOld(const Side& side) const;
    bool AnyNewFileWaits(const std::vector<Side>& sides);
    bool RollBack(const std::vector<Side>& sides, std::ostream& err);
    bool RollForward(const std::vector<Side>& sides, std::ostream& err);
    void RemoveMade(const std::vector<Side>& sides);
    bool Recover(std::ostream& err);

    std::string base_;
    std::string cdata_;
    FileSystem& fs_;
    std::unique_ptr<base::LockFile> lock_;
    std::vector<Side> sides_;
    Phase phase_ = Phase::Idle;
};

// Takes the stream's lock only to finish or roll back a merge that was killed, as the next merge
// would. False, reported on err, when that cannot be done or another merge is running.
bool RecoverMerge(const std::string& base, FileSystem& fs, std::ostream& err);

}  // namespace orvkit::tools

#endif
