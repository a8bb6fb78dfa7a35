// The game's registry values and the folders built from them.
#include "orvkit/orvkit.h"
#include "paths_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

#if defined(_WIN32)
#include <shlobj.h>
#include <windows.h>
#else
#include "console_io.h"
#endif

namespace {

std::string Untouched()
{
    return std::string(40, '#');
}

// Filler on both sides of the zero at index 40 lets a test tell an untouched buffer from an
// emptied one, and makes a text written without its terminator run on into visible # characters.
struct Buffer {
    char bytes[300];
    Buffer()
    {
        std::memset(bytes, '#', sizeof bytes);
        bytes[40] = 0;
    }
    std::string Text() const { return bytes; }
};

const char* const Separator =
#if defined(_WIN32)
    "\\";
#else
    "/";
#endif

}  // namespace

TEST(GamePaths, ReadTheGameValues)
{
    orvtest::GameKeyFixture key({{"InstallPath", "C:\\Games\\Orvane"}, {"Language", "English"}});
    Buffer install, language;
    GetInstallPath(install.bytes, sizeof install.bytes);
    GetLanguage(language.bytes, sizeof language.bytes);
    EXPECT_EQ(install.Text(), "C:\\Games\\Orvane");
    EXPECT_EQ(language.Text(), "English");

    Buffer small;  // the value does not fit: an empty text, never a cut or undefined one
    // The path has 15 characters and needs 16 bytes with its terminator, twice what is offered.
    GetInstallPath(small.bytes, 8);
    EXPECT_EQ(small.Text(), "");
}

TEST(GamePaths, MissingKeyOrValueLeavesDestAsItWas)
{
    {
        // Two cases are kept apart: here the whole key is missing, further down the key exists but
        // has no InstallPath.
        orvtest::GameKeyFixture noKey;
        Buffer install, language, sdk;
        GetInstallPath(install.bytes, sizeof install.bytes);
        GetLanguage(language.bytes, sizeof language.bytes);
        GetSDKPath(sdk.bytes, sizeof sdk.bytes);
        EXPECT_EQ(install.Text(), Untouched());
        EXPECT_EQ(language.Text(), Untouched());
        EXPECT_EQ(sdk.Text(), Untouched());
        // GetSDKPath stores a choice when the key exists, so this shows that it creates no value
        // when there is no key.
        EXPECT_EQ(noKey.Value("ModSDKPath"), "<missing>");
    }
    orvtest::GameKeyFixture key({{"Language", "French"}});
    Buffer install;
    GetInstallPath(install.bytes, sizeof install.bytes);
    EXPECT_EQ(install.Text(), Untouched());
}

TEST(GamePaths, MapAndModFoldersJoinTheLeafName)
{
    orvtest::GameKeyFixture key({{"UserDataLeafName", "Orvane Data"}});
#if defined(_WIN32)
    char appData[MAX_PATH], documents[MAX_PATH];
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, appData, CSIDL_APPDATA, FALSE));
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, documents, CSIDL_PERSONAL, FALSE));
#else
    // Away from Windows the bases lie inside the fixture's folder, so maps are expected in
    // data/Orvane Data/Maps and mods in home/Documents/Orvane Data/Mods.
    std::string appData = key.folder() / "data";
    std::string documents = key.folder() / "home" + "/Documents";
#endif
    Buffer maps, mods;
    GetMapPath(maps.bytes, sizeof maps.bytes);
    GetModPath(mods.bytes, sizeof mods.bytes);
    EXPECT_EQ(maps.Text(), std::string(appData) + Separator + "Orvane Data" + Separator + "Maps");
    EXPECT_EQ(mods.Text(), std::string(documents) + Separator + "Orvane Data" + Separator + "Mods");

    Buffer tooSmall;
    // The leaf name alone has 11 characters, so 10 bytes are too few whatever the base folder is.
    GetMapPath(tooSmall.bytes, 10);
    EXPECT_EQ(tooSmall.Text(), "");
}

TEST(GamePaths, MapAndModFoldersWithoutLeafNameAreEmpty)
{
    // Unlike GetInstallPath, which leaves dest alone when its value is missing, the joined folders
    // come back as an empty text.
    orvtest::GameKeyFixture key({{"InstallPath", "x"}});
    Buffer maps, mods;
    GetMapPath(maps.bytes, sizeof maps.bytes);
    GetModPath(mods.bytes, sizeof mods.bytes);
    EXPECT_EQ(maps.Text(), "");
    EXPECT_EQ(mods.Text(), "");
    orvtest::GameKeyFixture noKey;
    GetMapPath(maps.bytes, sizeof maps.bytes);
    EXPECT_EQ(maps.Text(), "");
}

TEST(GamePaths, StoredSdkPathIsReturnedWithoutAsking)
{
    orvtest::GameKeyFixture key({{"ModSDKPath", "D:\\Kit"}});
#if !defined(_WIN32)
    // A prompt would show up in the output and take this line, so both are checked after the call.
    orvtest::ConsoleIo console("next line\n");
#endif
    Buffer sdk;
    GetSDKPath(sdk.bytes, sizeof sdk.bytes);
    EXPECT_EQ(sdk.Text(), "D:\\Kit");
#if !defined(_WIN32)
    EXPECT_EQ(console.Output(), "");
    EXPECT_EQ(console.RestOfInput(), "next line\n");
#endif
}

#if !defined(_WIN32)
const char* const SdkQuestion =
    "Select SDK Location\n"
    "Please Select the location where you installed the MOD SDK, i.e. the folder containing "
    "levelcook.bat.\nYou will only need to do this the first time you run this program.\n";

TEST(GamePaths, MissingSdkPathIsAskedForOnceAndStored)
{
    orvtest::GameKeyFixture key({{"InstallPath", "x"}});
    std::filesystem::create_directories(key.folder().path() / "kit");
    std::string kit = key.folder() / "kit";
    {
        // The first line answers the prompt; the second must stay in the stream, or a program
        // reading on would lose its input.
        orvtest::ConsoleIo console(kit + "\nleft for the next reader\n");
        Buffer sdk;
        GetSDKPath(sdk.bytes, sizeof sdk.bytes);
        EXPECT_EQ(sdk.Text(), kit);
        // rfind from position 0 can match at the very start and nowhere else; the folder prompt
        // itself follows the question.
        EXPECT_EQ(console.Output().rfind(SdkQuestion, 0), 0u);
        EXPECT_EQ(console.RestOfInput(), "left for the next reader\n");
    }
    EXPECT_EQ(key.Value("ModSDKPath"), kit);
    EXPECT_EQ(key.Value("InstallPath"), "x");
    // The settings file was replaced whole: CR LF lines, and no temporary file left beside it.
    std::filesystem::path settings = key.folder().path() / "config" / "orvkit";
    orvtest::Bytes bytes = orvtest::ReadFile(settings / "registry.ini");
    std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("ModSDKPath=" + kit + "\r\n"), std::string::npos);
    std::vector<std::string> files;
    for (const auto& file : std::filesystem::directory_iterator(settings))
        files.push_back(file.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"registry.ini"});
}

TEST(GamePaths, CancelledOrRefusedSdkChoiceStoresAnEmptyValue)
{
    // With 300 the chooser opens and meets the end of input; with 100 it refuses the size.
    for (unsigned long size : {300ul, 100ul}) {
        SCOPED_TRACE(size);
        orvtest::GameKeyFixture key({{"InstallPath", "x"}});
        orvtest::ConsoleIo console("");  // the end of input cancels the chooser
        Buffer sdk;  // a size below 260 makes the chooser refuse: dest must not be stored
        GetSDKPath(sdk.bytes, size);
        // A refusing chooser leaves dest as it was, so without being emptied by GetSDKPath the 40
        // filler characters would be returned and stored.
        EXPECT_EQ(sdk.Text(), "");
        EXPECT_EQ(key.Value("ModSDKPath"), "");
        // Asked once: the empty value stays.
        orvtest::ConsoleIo again("unread\n");
        // again is destroyed before console, so the stream buffers are put back in the reverse of
        // the order they were replaced.
        GetSDKPath(sdk.bytes, size);
        EXPECT_EQ(again.Output(), "");
    }
}
#endif
