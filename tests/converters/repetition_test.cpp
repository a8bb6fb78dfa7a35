// Movies whose records are referred to over and over: the census counts what a walk reads,
// repeats included, and the tools refuse a movie that would describe itself without end before
// they write anything. A write that fails stops the walk at once.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "base/console_main.h"
#include "base/file_replace.h"
#include "formats/qel/const_table.h"
#include "formats/qel/walk_census.h"
#include "kitchen_movie.h"
#include "qel_assembler.h"
#include "test_support.h"
#include "xml_description.h"

namespace orvkit::formats {
namespace {

using converters_test::ConstEntry;
using converters_test::ConstFile;
using converters_test::MovieFiles;
using converters_test::RunResult;
using converters_test::RunTool;
using converters_test::TempFolder;

constexpr uint32_t kSig = 0x09876543;
constexpr uint8_t kActionStop = 0x07, kActionGotoFrame = 0x81, kZelPushString = 0xA1;
constexpr uint8_t kZelPushConstant = 0xA2;

// A movie with its character table, the movie record and whatever body adds after them: the
// header, the table at 16 ("movie" in slot 0, then slots naming labels), the movie record with
// frameCount frames at "frames".
MovieFiles Movie(uint32_t frameCount, const std::vector<std::string>& slots,
                 const std::function<void(QelAssembler&)>& body,
                 const std::vector<ConstEntry>& constants = {})
{
    QelAssembler a;
    a.Raw("Qel Data:74").U8(0x1A).Zeros(4);
    a.Ref("movie");
    for (const std::string& slot : slots)
        a.Ref(slot);
    a.Label("movie").U32(9).U32(kSig).U32(frameCount);
    if (frameCount != 0)
        a.Ref("frames");
    else
        a.U32(0);
    a.U32(0).U32(uint32_t(1 + slots.size())).U32(16).U32(1024).U32(768).U32(33);
    a.U32(0).U32(16).U32(0).U32(16).U32(0);
    body(a);
    return {a.Bytes(), ConstFile(a.Offset("movie"), constants), "", ""};
}

// An action block of count copies of one action, then the end action.
void Block(QelAssembler& a, const std::string& label, uint32_t count,
           const std::function<void(QelAssembler&)>& action)
{
    a.Label(label);
    for (uint32_t i = 0; i < count; ++i)
        action(a);
    a.U8(0).Zeros(3 - (a.Here() + 3) % 4);
}

// One frame whose items are items action items, all naming one block of actions actions.
MovieFiles ItemsShareOneBlock(uint32_t items, uint32_t actions)
{
    return Movie(1, {}, [&](QelAssembler& a) {
        a.Label("frames").U32(items).Ref("items");
        a.Label("items");
        for (uint32_t i = 0; i < items; ++i)
            a.Ref("item" + std::to_string(i));
        for (uint32_t i = 0; i < items; ++i)
            a.Label("item" + std::to_string(i)).U32(1).Ref("block");
        Block(a, "block", actions, [](QelAssembler& b) { b.U8(kActionGotoFrame).Zeros(3).U32(7); });
    });
}

// frames frames that all name one array of items pointers to one removal.
MovieFiles FramesShareOneItemArray(uint32_t frames, uint32_t items)
{
    return Movie(frames, {}, [&](QelAssembler& a) {
        a.Label("frames");
        for (uint32_t i = 0; i < frames; ++i)
            a.U32(items).Ref("items");
        a.Label("items");
        for (uint32_t i = 0; i < items; ++i)
            a.Ref("remove");
        a.Label("remove").U32(4).U32(1);
    });
}

// slots character slots that all name one sprite of frames frames, each removing one object.
MovieFiles SlotsShareOneSprite(uint32_t slots, uint32_t frames)
{
    return Movie(0, std::vector<std::string>(slots, "sprite"), [&](QelAssembler& a) {
        a.Label("sprite").U32(5).U32(kSig).U32(frames).Ref("spriteFrames").U32(0);
        a.Label("spriteFrames");
        for (uint32_t i = 0; i < frames; ++i)
            a.U32(1).Ref("items");
        a.Label("items").Ref("remove");
        a.Label("remove").U32(4).U32(1);
    });
}

// One action item whose block pushes one text of length bytes actions times.
MovieFiles ActionsShareOneText(uint32_t actions, uint32_t length)
{
    return Movie(1, {}, [&](QelAssembler& a) {
        a.Label("frames").U32(1).Ref("items");
        a.Label("items").Ref("item");
        a.Label("item").U32(1).Ref("block");
        Block(a, "block", actions,
              [](QelAssembler& b) { b.U8(kZelPushString).Zeros(3).Ref("text"); });
        a.Label("text").Text(std::string(length, 't'));
    });
}

// One action item whose block makes the constant pool one constant text of length bytes and
// pushes it actions times: the dump prints the text at every push.
MovieFiles PushesOfOneLongConstant(uint32_t actions, uint32_t length)
{
    return Movie(1, {},
                 [&](QelAssembler& a) {
                     a.Label("frames").U32(1).Ref("items");
                     a.Label("items").Ref("item");
                     a.Label("item").U32(1).Ref("block");
                     a.Label("block").U8(0x88).Zeros(3).U32(1).Ref("table");
                     Block(a, "pushes", actions,
                           [](QelAssembler& b) { b.U8(kZelPushConstant).U8(0); });
                     a.Label("table").U32(0);
                 },
                 {{1, 0, std::string(length, 'c')}});
}

// The bytes that the description's walk reads, repeats included.
uint64_t DescriptionReads(const MovieFiles& files)
{
    const QelView qel(files.qel.data(), files.qel.size(), "m.qel");
    const QelView constants(files.constants.data(), files.constants.size(), "m.const");
    base::TextOut out;
    orvkit::tools::XmlDescription description(qel, out);
    WalkMovie(qel, LoadConstTable(constants).movieOffset, description);
    return qel.bytesRead();
}

uint64_t CensusCount(const MovieFiles& files, uint64_t limit = UINT64_MAX)
{
    const QelView qel(files.qel.data(), files.qel.size(), "m.qel");
    const QelView constants(files.constants.data(), files.constants.size(), "m.const");
    WalkCensus census(qel, limit);
    census.Run(LoadConstTable(constants).movieOffset);
    return census.count();
}

TEST(WalkCensus, CountsWhatTheWalkReadsRepeatsIncluded)
{
    const struct {
        const char* what;
        MovieFiles files;
    } cases[] = {
        {"every kind of record", converters_test::KitchenMovie()},
        {"items sharing a block", ItemsShareOneBlock(7, 5)},
        {"frames sharing an item array", FramesShareOneItemArray(6, 4)},
        {"slots sharing a sprite", SlotsShareOneSprite(5, 3)},
        {"actions sharing a text", ActionsShareOneText(9, 50)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t reads = DescriptionReads(c.files);
        EXPECT_EQ(CensusCount(c.files), reads);
        // The limit is the count itself: one byte less is refused.
        EXPECT_NO_THROW(CensusCount(c.files, reads));
        EXPECT_THROW(CensusCount(c.files, reads - 1), RepetitiveMovie);
    }
}

TEST(WalkCensus, FindsAStructuralFaultAsTheWalkDoes)
{
    MovieFiles damaged = ItemsShareOneBlock(3, 2);
    damaged.qel.resize(damaged.qel.size() - 4);
    EXPECT_THROW(CensusCount(damaged), QelFormatError);
}

// Movies whose walk reads the same bytes well over a thousand times their size.
struct Hostile {
    const char* what;
    MovieFiles files;
    bool printOnly;  // the description writes the constant's index, not its text
};

std::vector<Hostile> HostileMovies()
{
    return {
        {"3000 items naming one block of 30000 actions", ItemsShareOneBlock(3000, 30000), false},
        {"4000 frames naming one array of 4000 items", FramesShareOneItemArray(4000, 4000), false},
        {"3000 slots naming one sprite of 3000 frames", SlotsShareOneSprite(3000, 3000), false},
        {"2000 pushes of one text of 100000 bytes", ActionsShareOneText(2000, 100000), false},
        {"4000 pushes of one constant of 100000 bytes", PushesOfOneLongConstant(4000, 100000),
         true},
    };
}

TEST(Repetition, ToolsRefuseAMovieThatWouldDescribeItselfWithoutEnd)
{
    TempFolder folder;
    for (const Hostile& movie : HostileMovies()) {
        SCOPED_TRACE(movie.what);
        converters_test::WriteMovieFiles(movie.files, folder.path(), "m");
        const std::string base = folder / "m";
        const RunResult print = RunTool("qelprint", base);
        EXPECT_EQ(print.exitCode, 1);
        EXPECT_EQ(print.out, "");
        EXPECT_NE(print.err.find("more than 1000 times the movie's size"), std::string::npos)
            << print.err;
        const RunResult xml = RunTool("qelexport", base);
        if (movie.printOnly) {
            EXPECT_EQ(xml.exitCode, 0);
        } else {
            EXPECT_EQ(xml.exitCode, 1);
            EXPECT_NE(xml.err.find("more than 1000 times the movie's size"), std::string::npos)
                << xml.err;
            EXPECT_FALSE(std::filesystem::exists(folder / "m.xml"));
        }
        std::filesystem::remove(folder / "m.xml");
    }
}

TEST(Repetition, SharingWithinTheLimitIsDescribedInFull)
{
    TempFolder folder;
    converters_test::WriteMovieFiles(ItemsShareOneBlock(3, 2), folder.path(), "m");
    ASSERT_EQ(RunTool("qelexport", folder / "m").exitCode, 0);
    const std::string action = "\t\t\t\t<action>\r\n"
                               "\t\t\t\t\t<goto action=\"129\" pos=\"7\" />\r\n"
                               "\t\t\t\t\t<goto action=\"129\" pos=\"7\" />\r\n"
                               "\t\t\t\t\t<noarg action=\"0\" />\r\n"
                               "\t\t\t\t</action>\r\n";
    const std::string xml = converters_test::ReadFile(folder / "m.xml");
    EXPECT_NE(xml.find("<frame id=\"0\">\r\n" + action + action + action + "\t\t\t</frame>"),
              std::string::npos)
        << xml;
}

// A write that fails ends the walk there, with the output's name in the failure.
TEST(Repetition, TheWalkStopsAtTheFirstWriteThatFails)
{
    // Enough output to need several flushes.
    const MovieFiles files = ItemsShareOneBlock(50, 4000);
    const QelView qel(files.qel.data(), files.qel.size(), "m.qel");
    const uint32_t movieOffset =
        LoadConstTable(QelView(files.constants.data(), files.constants.size(), "m.const"))
            .movieOffset;
    TempFolder folder;
    const std::string target = folder / "m.xml";
    base::ReplacingFile file(target);
    ASSERT_TRUE(file.IsOpen());
    base::TextOut out(file);
    orvkit::tools::XmlDescription description(qel, out);
    base::FailNextReplaceAt(base::ReplaceStep::Write);
    try {
        WalkMovie(qel, movieOffset, description);
        ADD_FAILURE() << "the walk went on after the write failed";
    } catch (const base::Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), target + ": cannot be written");
    }
    // It stopped within the first flush's worth of the movie.
    EXPECT_LT(qel.bytesRead(), DescriptionReads(files) / 4);
    base::FailNextReplaceAt(base::ReplaceStep::None);
}

}  // namespace
}  // namespace orvkit::formats
