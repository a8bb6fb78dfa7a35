// Narrow names with letters beyond ASCII, as every program that takes a path is given them: on
// Windows in the code page of the file functions, with a letter that Latin-1 would read as another
// one (so that a name widened or narrowed the wrong way names another file); elsewhere as the
// bytes of UTF-8. Each program opens what it is named and writes where it is told.
#include "art_save.h"
#include "assets/mub_fixture.h"
#include "assets/stream_fixture.h"
#include "base/native_path.h"
#include "converters/kitchen_movie.h"
#include "converters/test_support.h"
#include "extraction.h"
#include "fixtures.h"
#include "formats/declaration/texture_declaration.h"
#include "fuse.h"
#include "generators/screen.h"
#include "movie_cases.h"
#include "program.h"
#include "sound_save.h"
#include "stream_tool.h"
#include "support/archive_builder.h"

#include <gtest/gtest.h>

#include <sstream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvkit::tools {
namespace {

namespace fs = std::filesystem;
using orvtest::Bytes;

// The letter the names below are given.
std::string Letter()
{
#ifdef _WIN32
    // A byte of the code page that stands for another character than the same byte read as
    // Latin-1 (the euro sign, 0x80, in the Western code page); empty when there is none.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char narrow = char(byte);
        wchar_t wide = 0;
        if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &narrow, 1, &wide, 1) == 1 &&
            wide != wchar_t(byte)) {
            return std::string(1, narrow);
        }
    }
    return "";
#else
    return "\xC3\xA9";
#endif
}

class CodePageNames : public testing::Test {
protected:
    void SetUp() override
    {
        if (letter_.empty())
            GTEST_SKIP() << "the code page reads every byte as Latin-1 does";
        start_ = fs::current_path();
        root_ = Name(base::NarrowName(temp_.path()), "d");
        fs::create_directory(base::NativePath(root_));
    }
    // A generation makes its output folder the current directory.
    void TearDown() override
    {
        if (!start_.empty())
            fs::current_path(start_);
    }

    // stem and the letter, below folder (the test's own by default), as a program is given it.
    std::string Name(const std::string& folder, const std::string& stem) const
    {
        return base::JoinPath(folder, stem + letter_);
    }
    std::string Name(const std::string& stem) const { return Name(root_, stem); }

    static void Write(const std::string& name, const Bytes& bytes)
    {
        orvtest::WriteFile(base::NativePath(name), bytes);
    }
    static Bytes Read(const std::string& name)
    {
        return fs::exists(base::NativePath(name)) ? orvtest::ReadFile(base::NativePath(name))
                                                  : Bytes{};
    }
    static Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

    const std::string letter_ = Letter();
    orvtest::TempFolder temp_;
    std::string root_;
    fs::path start_;
};

using orvtest::IndexOf;

TEST_F(CodePageNames, QelConvertersPrintExportAndBuildTheMovie)
{
    const std::string base = Name("m");
    const converters_test::MovieFiles files = converters_test::SmallestMovie();
    Write(base + ".qel", files.qel);
    Write(base + ".const", files.constants);
    Write(base + ".dat", {});

    const converters_test::RunResult print = converters_test::RunTool("qelprint", base);
    EXPECT_EQ(print.exitCode, 0);
    EXPECT_EQ(print.out.rfind("Movie Clip:\r\n", 0), 0u);
    EXPECT_EQ(converters_test::RunTool("qelexport", base).exitCode, 0);
    const Bytes xml = Read(base + ".xml");
    EXPECT_EQ(std::string(xml.begin(), xml.end()).rfind("<?xml", 0), 0u);
    Write(base + ".qel", {});
    EXPECT_EQ(converters_test::RunTool("qelbuild", base).exitCode, 0);
    EXPECT_EQ(Read(base + ".qel"), files.qel);
}

TEST_F(CodePageNames, FlashmendConvertsTheMovieBesideIt)
{
    const MovieCase& movie = MovieCases().front();
    Write(Name("menu") + ".dat", movie.input);
    EXPECT_EQ(RunFlashmend({Name("menu") + ".dat"}), 0);
    EXPECT_EQ(Read(Name("menu") + ".swf"), movie.output);
}

// soundgrab and modelgrab open the stream chosen in their dialog and save into the chosen
// folder; streamfuse merges the saved files back.
TEST_F(CodePageNames, StreamToolsOpenSaveAndFuse)
{
    orvtest::AudioStream().Write(base::NativePath(Name("sounds")));
    orvtest::ArtStream().Write(base::NativePath(Name("art")));
    const std::string savedSounds = Name("saved sounds");
    const std::string savedArt = Name("saved art");
    fs::create_directory(base::NativePath(savedSounds));
    fs::create_directory(base::NativePath(savedArt));

    const std::string soundsBase = StreamBaseFromChoice(Name("sounds") + ".manifest");
    EXPECT_EQ(soundsBase, Name("sounds"));
    {
        const orvtest::ManifestHandle sounds = orvtest::OpenStream(soundsBase);
        ASSERT_TRUE(sounds);
        const SoundSaveReport report =
            SaveAudio(*sounds, IndexOf(*sounds, "Sound:boom"), savedSounds, RealFileSystem());
        EXPECT_TRUE(report.looseFileWritten);
        EXPECT_TRUE(report.listingWritten);
        EXPECT_TRUE(report.sideFileCopied);
    }
    EXPECT_EQ(Read(base::JoinPath(savedSounds, "boom.txt")),
              Text("Sound:boom\r\n166b084d.1.asset\r\n"));
    {
        const orvtest::ManifestHandle art =
            orvtest::OpenStream(StreamBaseFromChoice(Name("art") + ".manifest"));
        ASSERT_TRUE(art);
        const ArtSaveReport report =
            SaveArt(*art, IndexOf(*art, "Object:tank"), savedArt, RealFileSystem());
        EXPECT_EQ(report.looseFiles.size(), 9u);
        EXPECT_EQ(report.failed, 0u);
        EXPECT_TRUE(report.listingWritten);
    }

    // The saved audio, renamed with the letter, goes into the art's stream.
    Write(Name(savedArt, "boom") + ".asset", Read(base::JoinPath(savedSounds, "166b084d.1.asset")));
    std::ostringstream out, err;
    EXPECT_EQ(RunStreamFuse(Name("art"), savedArt, RealFileSystem(), out, err), 0) << err.str();
    const orvtest::ManifestHandle merged = orvtest::OpenStream(Name("art"));
    ASSERT_TRUE(merged);
    EXPECT_TRUE(StreamFindAsset(merged.get(), 0x166B084D, 1));
}

TEST_F(CodePageNames, MubunpackExtractsTheArchiveIntoTheFolder)
{
    orvtest::ArchiveBuilder()
        .Add("menu.swf", Text("movie"))
        .Add("art\\t.tga", Text("image"))
        .Write(base::NativePath(Name("ui") + ".mub"));
    const orvtest::MubHandle archive = orvtest::OpenArchive(Name("ui") + ".mub");
    ASSERT_TRUE(archive);
    fs::create_directory(base::NativePath(Name("out")));
    const ExtractionCount count = ExtractAll(archive.get(), Name("out"));
    EXPECT_EQ(count.written, 2u);
    EXPECT_EQ(count.failed, 0u);
    EXPECT_EQ(Read(base::JoinPath(Name("out"), "menu.swf")), Text("movie"));
    EXPECT_EQ(Read(base::JoinPath(Name("out"), "art\\t.tga")), Text("image"));
}

TEST_F(CodePageNames, ImagedeclareDeclaresTheFoldersImages)
{
    const std::string folder = Name("images");
    fs::create_directory(base::NativePath(folder));
    Write(Name(folder, "rock") + ".tga", Text("image"));
    const formats::DeclarationCounts counts = formats::GenerateTextureDeclarations(folder);
    EXPECT_EQ(counts.written, 1);
    EXPECT_EQ(counts.failed, 0);
    EXPECT_FALSE(Read(Name(folder, "rock") + ".xml").empty());
}

// missionforge and radarforge write their screens into the folder typed in their dialogs.
TEST_F(CodePageNames, GeneratorsWriteTheirScreensIntoTheFolder)
{
    EXPECT_EQ(GenerateTowUi(3, "Kavor", Name("screens"), {}).outcome, Outcome::Written);
    EXPECT_FALSE(Read(base::JoinPath(Name("screens"), "TowKavor_3.qel")).empty());
    EXPECT_EQ(GenerateTowMiniMapUi(2, "Kavor", Name("minimap")).outcome, Outcome::Written);
    EXPECT_FALSE(Read(base::JoinPath(Name("minimap"), "TowMiniMapKavor.qel")).empty());
}

}  // namespace
}  // namespace orvkit::tools
