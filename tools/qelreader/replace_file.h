// Writing a file so that a failed write never destroys the previous one: the bytes go to a
// temporary file in the same folder, every write and the close are checked, and only then is it
// renamed over the target.
#ifndef QELREADER_REPLACE_FILE_H
#define QELREADER_REPLACE_FILE_H

#include <string>
#include <string_view>

namespace qelreader {

// The temporary name used beside a target.
std::string TemporaryNameFor(const std::string& target);

// Renames from over to, replacing to; removes from when that fails.
bool ReplaceFile(const std::string& from, const std::string& to);

// Writes bytes as the whole new content of path; false when the previous file stays.
bool WriteFileReplacing(const std::string& path, std::string_view bytes);

}  // namespace qelreader

#endif
