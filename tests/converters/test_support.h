// Folders, files and tool runs for the converter tests.
#ifndef CONVERTERS_TEST_SUPPORT_H
#define CONVERTERS_TEST_SUPPORT_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/byte_writer.h"

namespace converters_test {

using orvtest::TempFolder;
using orvtest::WriteFile;

// Texts of files, byte for byte, for comparing outputs with expected texts.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

struct RunResult {
    int exitCode;
    std::string out;  // standard output, byte for byte
    std::string err;  // standard error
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
