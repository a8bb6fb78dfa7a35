// qelprint and qelexport on hand-laid movies, against expected outputs written from the dump's
// and the description's line tables.
#include <gtest/gtest.h>

#include "kitchen_movie.h"
#include "test_support.h"

namespace converters_test {
namespace {

// The test framework builds a new fixture for each test, so each has its own folder and none sees
// another's files.
class GoldenTest : public ::testing::Test {
protected:
    // Returns the path without an extension, which is the argument the tools take; the tests add
    // .xml, .qel or _geometry to it to reach single files.
    std::string Write(const MovieFiles& files, const std::string& name)
    {
        WriteMovieFiles(files, folder_.path(), name);
        return folder_ / name;
    }
    TempFolder folder_;
};

TEST_F(GoldenTest, PrintShowsEveryRecordAndAction)
{
    const RunResult run = RunTool("qelprint", Write(KitchenMovie(), "kitchen"));
    EXPECT_EQ(run.exitCode, 0);
    // The image lines name the movie by the argument as given, so the expected text holds a marker.
    std::string expected = Golden("kitchen.print.txt");
    const std::string marker = "@BASE@";
    // Each round searches from the start again, so the loop ends only because the folder's path
    // does not itself contain the marker.
    for (std::size_t at; (at = expected.find(marker)) != std::string::npos;) {
        expected.replace(at, marker.size(), folder_ / "kitchen");
    }
    EXPECT_EQ(run.out, expected);
}

TEST_F(GoldenTest, ExportWritesEveryElement)
{
    const std::string base = Write(KitchenMovie(), "kitchen");
    const RunResult run = RunTool("qelexport", base);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile(base + ".xml"), Golden("kitchen.xml"));
    // The comparison above is the real check; the outside parser is asked only on machines that
    // have it.
    if (XmllintAvailable()) {
        EXPECT_TRUE(WellFormed(base + ".xml"));
    }
}

// The outputs are short enough to stand here whole. They show that the headings and the imports
// and exports elements are written even when they hold nothing, and that lines end in carriage
// return and line feed.
TEST_F(GoldenTest, SmallestMovie)
{
    const std::string base = Write(SmallestMovie(), "empty");
    const RunResult print = RunTool("qelprint", base);
    EXPECT_EQ(print.exitCode, 0);
    EXPECT_EQ(print.out, "Movie Clip:\r\nScreen Size 1024 768\r\nUnknown "
                         "33\r\nImports:\r\nExports:\r\nCharacter 0:\r\n");
    EXPECT_EQ(RunTool("qelexport", base).exitCode, 0);
    EXPECT_EQ(ReadFile(base + ".xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<qeldata>\r\n\t<movieclip>\r\n"
              "\t\t<imports>\r\n\t\t</imports>\r\n\t\t<exports>\r\n\t\t</exports>\r\n"
              "\t</movieclip>\r\n\t\r\n</qeldata>\r\n");

    const std::string oneFrame = Write(OneFrameMovie(), "one");
    EXPECT_EQ(RunTool("qelprint", oneFrame).out,
              "Movie Clip:\r\nScreen Size 1024 768\r\nUnknown 33\r\nImports:\r\nExports:\r\n"
              "Frame 0:\r\n\tAction:\r\n\t\tActionEnd\r\nCharacter 0:\r\n");
}

// The print needs all three files. The export is checked only without .const and without .qel; its
// behaviour without .dat is left open here.
TEST_F(GoldenTest, MissingInputsEndWithOneAndNoOutput)
{
    const MovieFiles files = KitchenMovie();
    for (const char* missing : {".const", ".dat", ".qel"}) {
        SCOPED_TRACE(missing);
        // Writing the whole set again brings back the file removed in the round before, so just
        // one is missing each time.
        const std::string base = Write(files, "m");
        std::filesystem::remove(base + missing);
        const RunResult print = RunTool("qelprint", base);
        EXPECT_EQ(print.exitCode, 1);
        EXPECT_EQ(print.out, "");
        if (std::string(missing) != ".dat") {
            EXPECT_EQ(RunTool("qelexport", base).exitCode, 1);
            EXPECT_FALSE(std::filesystem::exists(base + ".xml"));
        }
    }
    EXPECT_EQ(RunTool("qelprint", folder_ / "nothing").exitCode, 1);
    // A folder in the place of a file cannot be read as one.
    const std::string base = Write(files, "folder");
    // The file has to go first, as a folder cannot be created at a name that a file holds.
    std::filesystem::remove(base + ".qel");
    std::filesystem::create_directory(base + ".qel");
    EXPECT_EQ(RunTool("qelprint", base).exitCode, 1);
    EXPECT_EQ(RunTool("qelexport", base).exitCode, 1);
}

// The print writes as it goes: what came before the failure stays in the output, and the exit code
// alone tells that it is cut short. The golden text is used without filling in its marker, so no
// marker may stand before these bounds.
TEST_F(GoldenTest, MissingGeometryStopsAfterTheShapesBounds)
{
    const std::string base = Write(KitchenMovie(), "kitchen");
    std::filesystem::remove_all(base + "_geometry");
    const RunResult run = RunTool("qelprint", base);
    EXPECT_EQ(run.exitCode, 1);
    const std::string full = Golden("kitchen.print.txt");
    const std::string bounds = "Shape:\r\nBounds 0.000000 0.000000 768.000000 1024.000000\r\n";
    // Without this check a text that is not found would give npos, and the sum below would wrap to
    // a small, misleading length.
    ASSERT_NE(full.find(bounds), std::string::npos);
    EXPECT_EQ(run.out, full.substr(0, full.find(bounds) + bounds.size()));
}

// The folder standing at the output's name must survive the failed export as well.
TEST_F(GoldenTest, ExportThatCannotBeWrittenEndsWithOne)
{
    const std::string base = Write(KitchenMovie(), "kitchen");
    std::filesystem::create_directory(base + ".xml");
    EXPECT_EQ(RunTool("qelexport", base).exitCode, 1);
    EXPECT_TRUE(std::filesystem::is_directory(base + ".xml"));
}

TEST_F(GoldenTest, DamagedMovieLeavesThePreviousDescription)
{
    MovieFiles files = KitchenMovie();
    // KitchenMovie lays clip2 and clip3 last, four bytes each, so this cut takes both away while
    // the clip events still point to where they were.
    files.qel.resize(files.qel.size() - 8);  // the last blocks lose their end actions
    const std::string base = Write(files, "kitchen");
    WriteFile(base + ".xml", std::string_view("previous"));
    EXPECT_EQ(RunTool("qelexport", base).exitCode, 1);
    EXPECT_EQ(ReadFile(base + ".xml"), "previous");
    // Nothing of the abandoned description stays beside it.
    int entries = 0;
    // The iterator does not go into subfolders, and the geometry folder adds 0 as it is no regular
    // file. A temporary file left behind would make the count 5.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
        entries += entry.is_regular_file();
    }
    EXPECT_EQ(entries, 4);  // .qel, .const, .dat, .xml
}

}  // namespace
}  // namespace converters_test
