// Writing a file so that a failed write never destroys the previous one: the bytes go to a
// temporary file in the same folder, every write and the close are checked, and only then is it
// renamed over the target.
#ifndef ORVKIT_FORMATS_QEL_REPLACE_FILE_H
#define ORVKIT_FORMATS_QEL_REPLACE_FILE_H

#include <cstdio>
#include <string>

namespace orvkit::formats {

// The temporary name used beside a target.
std::string TemporaryNameFor(const std::string& target);

// Renames from over to, replacing to; removes from when that fails.
bool ReplaceFile(const std::string& from, const std::string& to);

// A file written under the temporary name of its target. Commit() closes it and, when every
// write and the close succeeded, renames it over the target; otherwise, and when the object goes
// without a commit, the temporary file is removed and the target stays as it was.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The open binary stream, or null when the temporary file could not be created.
    std::FILE* file() const { return file_; }
    bool Commit();

private:
    void Abandon();

    std::string target_, temporary_;
    std::FILE* file_;
};

}  // namespace orvkit::formats

#endif
