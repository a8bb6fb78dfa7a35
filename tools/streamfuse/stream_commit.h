// Replacing a stream's four files with newly written ones as one step that can be undone: the
// originals are moved aside to "%s_old.*", the new "%s_temp.*" files take their names, and only
// then are the originals deleted. At every moment the original bytes exist under the final or
// the "_old" names, so an interrupted merge can be rolled back.
#ifndef ORVKIT_STREAMFUSE_STREAM_COMMIT_H
#define ORVKIT_STREAMFUSE_STREAM_COMMIT_H

#include "file_system.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace orvkit::tools {

// Puts back the original files of a stream whose merge stopped before the new files were all
// in place, and removes that merge's "_temp" files. Then true when no "_temp" or "_old"
// file of the stream is left; each one left is reported on err.
bool RecoverStream(const std::string& base, FileSystem& fs, std::ostream& err);

// A side file copied to a temporary name inside the stream's cdata folder, and its final name.
struct StagedSideFile {
    std::string temporary;
    std::string final;
};

// Moves the "_temp" files over the stream's files, then the staged side files into place, then
// deletes the originals. False, reported on err, when anything could not be done; when that
// happens before the new files are all in place, the stream's own files are as they were and
// the "_temp" files and staged side files are removed.
bool CommitStream(const std::string& base, const std::vector<StagedSideFile>& sideFiles,
                  FileSystem& fs, std::ostream& err);

// Removes the "_temp" files of the stream and the staged side files.
void DiscardStaged(const std::string& base, const std::vector<StagedSideFile>& sideFiles,
                   FileSystem& fs);

}  // namespace orvkit::tools

#endif
