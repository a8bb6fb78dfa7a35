/*
 * Puts new content in place of a file by a rename, which is reached only once the write, the flush
 * and the close of the temporary file have all succeeded.
 */
#include "replace_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "whole_file.h"

namespace qelreader {

std::string TemporaryNameFor(const std::string& target) { return target + ".partial"; }

bool ReplaceFile(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::rename(FileSystemPath(from), FileSystemPath(to), error);
  if (!error) return true;
  std::filesystem::remove(FileSystemPath(from), error);
  return false;
}

bool WriteFileReplacing(const std::string& path, std::string_view bytes) {
  const std::string temporary = TemporaryNameFor(path);
  std::FILE* file = std::fopen(FileSystemPath(temporary).c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // The call stands before && so that the flush, and the close below, run even after a short
  // write; otherwise the file would stay open.
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (!written) {
    std::error_code error;
    std::filesystem::remove(FileSystemPath(temporary), error);
    return false;
  }
  return ReplaceFile(temporary, path);
}

}  // namespace qelreader
