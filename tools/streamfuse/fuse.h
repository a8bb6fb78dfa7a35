// streamfuse's whole run: merge the loose assets and side files of a folder into a stream.
#ifndef ORVKIT_STREAMFUSE_FUSE_H
#define ORVKIT_STREAMFUSE_FUSE_H

#include "file_system.h"

#include <ostream>
#include <string>

namespace orvkit::tools {

// The exit code: 0 when merged, or when the folder holds no loose asset; 1 when the merge could
// not be done, with the stream's files left as they were.
int RunStreamFuse(const std::string& base, const std::string& folder, FileSystem& fs,
                  std::ostream& out, std::ostream& err);

}  // namespace orvkit::tools

#endif
