// The base path of the three tools with the Windows separator taken as "/" (names in the code
// page are tested with every program's in tests/native_names).
#include <gtest/gtest.h>

#include "kitchen_movie.h"
#include "test_support.h"

namespace converters_test {
namespace {

#ifndef _WIN32
std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST(BasePath, TakesTheWindowsSeparator)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "sub");
    const std::filesystem::path movie = folder.path() / "sub";
    const std::string base = folder.path().string() + "/sub\\m";
    const MovieFiles files = SmallestMovie();
    WriteFile(movie / "m.xml",
              std::string_view("<qeldata><movieclip><imports/><exports/></movieclip></qeldata>"));
    WriteFile(movie / "m.const", files.constants);
    WriteFile(movie / "m.dat", std::string_view(""));

    EXPECT_EQ(RunTool("qelbuild", base).exitCode, 0);
    EXPECT_EQ(ReadFile(movie / "m.qel"), Text(files.qel));
    EXPECT_EQ(RunTool("qelprint", base).exitCode, 0);
    EXPECT_EQ(RunTool("qelexport", base).exitCode, 0);
    EXPECT_EQ(ReadFile(movie / "m.xml").rfind("<?xml", 0), 0u);
    // Nothing was written under a name that holds the separator.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}
#endif

}  // namespace
}  // namespace converters_test
