// The folder chooser's checks and copy; natively answered through the console prompt.
#include "orvkit/orvkit.h"
#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <cstring>

#if !defined(_WIN32)
#include "console_io.h"
#endif

TEST(XBrowseForFolder, RefusesSmallOrMissingOutput)
{
    char out[259];
    std::memset(out, '#', sizeof out);
    EXPECT_EQ(XBrowseForFolder(nullptr, nullptr, out, sizeof out), 0);
    EXPECT_EQ(out[0], '#');
    EXPECT_EQ(XBrowseForFolder(nullptr, nullptr, nullptr, 300), 0);
}

#if !defined(_WIN32)
namespace {

// A folder whose path has exactly length characters.
std::string FolderOfLength(const orvtest::TempFolder& base, size_t length)
{
    std::string path = base.path().string();
    std::string name = path + "/";
    while (name.size() + 60 < length) {
        name += std::string(50, 'd') + "/";
    }
    name += std::string(length - name.size(), 'e');
    std::filesystem::create_directories(name);
    return name;
}

}  // namespace

TEST(XBrowseForFolder, ChosenFolderIsCopiedAndPaddedWithZeros)
{
    orvtest::TempFolder folder;
    std::string chosen = FolderOfLength(folder, folder.path().string().size() + 20);
    orvtest::ConsoleIo console(chosen + "\r\nnext\n");
    char out[300];
    std::memset(out, '#', sizeof out);
    ASSERT_EQ(XBrowseForFolder(nullptr, "/start/here", out, sizeof out), 1);
    EXPECT_EQ(std::string(out), chosen);
    EXPECT_EQ(std::string(out + chosen.size(), sizeof out - chosen.size()),
              std::string(sizeof out - chosen.size(), '\0'));
    EXPECT_NE(console.Output().find("/start/here"), std::string::npos);
    EXPECT_EQ(console.RestOfInput(), "next\n");
}

// The prompt shows the start folder in brackets, and Enter takes it, as OK does in the shell's
// browser, which opens with it selected.
TEST(XBrowseForFolder, EnterTakesTheShownStartFolder)
{
    orvtest::TempFolder folder;
    const std::string current = std::filesystem::current_path().string();
    const std::string given = folder.path().string();
    const std::pair<const char*, std::string> cases[] = {
        {nullptr, current},
        {"", current},
        {given.c_str(), given},
    };
    for (const auto& [initial, start] : cases) {
        SCOPED_TRACE(start);
        orvtest::ConsoleIo console("\n");
        char out[300];
        ASSERT_EQ(XBrowseForFolder(nullptr, initial, out, sizeof out), 1);
        EXPECT_EQ(std::string(out), start);
        EXPECT_EQ(console.Output(), "Select a folder [" + start + "]: \n");
    }
}

// An answer that names no folder is said to be none and asked again; each answer is echoed so
// that what follows starts on a line of its own.
TEST(XBrowseForFolder, AWrongAnswerIsAskedAgain)
{
    orvtest::TempFolder folder;
    orvtest::WriteFile(folder.path() / "file", {1});
    std::filesystem::create_directory(folder.path() / "right");
    const std::string start = "/start/here";
    orvtest::ConsoleIo console((folder / "absent") + "\n" + (folder / "file") + "\n" +
                               (folder / "right") + "\nnext\n");
    char out[300];
    ASSERT_EQ(XBrowseForFolder(nullptr, start.c_str(), out, sizeof out), 1);
    EXPECT_EQ(std::string(out), folder / "right");
    const std::string prompt = "Select a folder [" + start + "]: ";
    EXPECT_EQ(console.Output(), prompt + (folder / "absent") +
                                    "\nno such folder: " + (folder / "absent") + "\n" + prompt +
                                    (folder / "file") + "\nnot a folder: " + (folder / "file") +
                                    "\n" + prompt + (folder / "right") + "\n");
    EXPECT_EQ(console.RestOfInput(), "next\n");
}

TEST(XBrowseForFolder, LongStartFolderIsCutWithoutSplittingACharacter)
{
    // 517 ASCII bytes and a 2-byte character across the 518-byte limit.
    std::string initial = std::string(517, 'a') + "\xC3\xA9" + "tail";
    orvtest::ConsoleIo console("\n");
    char out[260];
    XBrowseForFolder(nullptr, initial.c_str(), out, sizeof out);
    EXPECT_NE(console.Output().find("[" + std::string(517, 'a') + "]"), std::string::npos);
}

TEST(XBrowseForFolder, AnswersThatAreNoUsableFolderGiveZero)
{
    orvtest::TempFolder folder;
    orvtest::WriteFile(folder.path() / "file", {1});
    std::string longFolder = FolderOfLength(folder, 320);
    const std::pair<const char*, std::string> cases[] = {
        {"end of input", ""},
        {"no such folder, then the end of input", (folder / "absent") + "\n"},
        {"a file, then the end of input", (folder / "file") + "\n"},
        {"longer than the output holds", longFolder + "\n"},
    };
    for (const auto& [what, input] : cases) {
        SCOPED_TRACE(what);
        orvtest::ConsoleIo console(input);
        char out[300];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(XBrowseForFolder(nullptr, nullptr, out, sizeof out), 0);
        EXPECT_EQ(out[0], 0);
        // The last line of the prompt is ended too.
        EXPECT_EQ(console.Output().back(), '\n');
    }
}
#endif
