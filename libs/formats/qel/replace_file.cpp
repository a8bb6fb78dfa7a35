/*
 * Writes to a neighbour of the target, "a.qel.partial" for "a.qel", and renames it once flush and
 * close have succeeded. Commit() leaves file_ null either way, which turns the destructor's
 * Abandon() into a no-op.
 */
#include "formats/qel/replace_file.h"

#include <filesystem>
#include <system_error>

#include "formats/qel/whole_file.h"

namespace orvkit::formats {

std::string TemporaryNameFor(const std::string& target)
{
    return target + ".partial";
}

bool ReplaceFile(const std::string& from, const std::string& to)
{
    std::error_code error;
    std::filesystem::rename(FileSystemPath(from), FileSystemPath(to), error);
    if (!error)
        return true;
    std::filesystem::remove(FileSystemPath(from), error);
    return false;
}

// Members initialise in the order the class declares them: temporary_ needs target_, and file_
// needs temporary_.
ReplacingFile::ReplacingFile(std::string target)
    : target_(std::move(target)), temporary_(TemporaryNameFor(target_)),
      file_(std::fopen(FileSystemName(temporary_).c_str(), "wb"))
{
}

ReplacingFile::~ReplacingFile()
{
    Abandon();
}

bool ReplacingFile::Commit()
{
    if (file_ == nullptr)
        return false;
    bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    // fclose() stands first in the condition so that the stream is closed even after a failed
    // flush.
    written = std::fclose(file_) == 0 && written;
    file_ = nullptr;
    if (!written) {
        std::error_code error;
        std::filesystem::remove(FileSystemPath(temporary_), error);
        return false;
    }
    return ReplaceFile(temporary_, target_);
}

void ReplacingFile::Abandon()
{
    if (file_ == nullptr)
        return;
    std::fclose(file_);
    file_ = nullptr;
    std::error_code error;
    std::filesystem::remove(FileSystemPath(temporary_), error);
}

}  // namespace orvkit::formats
