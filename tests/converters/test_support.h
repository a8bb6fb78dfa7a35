// Folders, files and tool runs for the converter tests.
#ifndef CONVERTERS_TEST_SUPPORT_H
#define CONVERTERS_TEST_SUPPORT_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace converters_test {

// A fresh folder, removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::filesystem::path Path(const std::string& name) const { return path_ / name; }
  std::string Base(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

struct RunResult {
  int exitCode;
  std::string out;  // standard output, byte for byte
};

// Runs one of the converters (qelprint, qelexport, qelbuild) with one argument.
RunResult RunTool(const std::string& tool, const std::string& argument);

// The golden file of that name, byte for byte.
std::string Golden(const std::string& name);

// Whether xmllint finds the file well-formed; skips the caller when xmllint cannot be run.
bool XmllintAvailable();
bool WellFormed(const std::filesystem::path& path);

}  // namespace converters_test

#endif
