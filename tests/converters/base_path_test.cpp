// The base path of the three tools: on Windows a narrow name in the code page that the C
// library's file functions read it in, elsewhere with the Windows separator taken as "/".
#include <gtest/gtest.h>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

#include "kitchen_movie.h"
#include "test_support.h"

namespace converters_test {
namespace {

std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

#ifdef _WIN32
// Files named through the C library, which reads a narrow name as the tools' argument is given.
bool WriteNarrow(const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

std::string ReadNarrow(const std::string& name)
{
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (file == nullptr)
        return "(missing)";
    std::string bytes;
    for (int c; (c = std::fgetc(file)) != EOF;)
        bytes.push_back(char(c));
    std::fclose(file);
    return bytes;
}

// A byte of the code page that stands for another character than the same byte read as
// Latin-1 (the euro sign, 0x80, in the Western code page); empty when there is none.
std::string CodePageCharacter()
{
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char narrow = char(byte);
        wchar_t wide = 0;
        if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &narrow, 1, &wide, 1) == 1 &&
            wide != wchar_t(byte)) {
            return std::string(1, narrow);
        }
    }
    return "";
}

TEST(BasePath, NamesFilesInTheCodePageOfTheFileFunctions)
{
    const std::string character = CodePageCharacter();
    if (character.empty())
        GTEST_SKIP() << "the code page reads every byte as Latin-1 does";
    TempFolder folder;
    const std::string base = folder.path().string() + "\\m" + character;
    const MovieFiles files = SmallestMovie();
    ASSERT_TRUE(WriteNarrow(base + ".qel", files.qel));
    ASSERT_TRUE(WriteNarrow(base + ".const", files.constants));
    ASSERT_TRUE(WriteNarrow(base + ".dat", {}));

    const RunResult print = RunTool("qelprint", base);
    EXPECT_EQ(print.exitCode, 0);
    EXPECT_EQ(print.out.rfind("Movie Clip:\r\n", 0), 0u);
    EXPECT_EQ(RunTool("qelexport", base).exitCode, 0);
    EXPECT_EQ(ReadNarrow(base + ".xml").rfind("<?xml", 0), 0u);
    ASSERT_TRUE(WriteNarrow(base + ".qel", {}));
    EXPECT_EQ(RunTool("qelbuild", base).exitCode, 0);
    EXPECT_EQ(ReadNarrow(base + ".qel"), Text(files.qel));
}
#else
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
