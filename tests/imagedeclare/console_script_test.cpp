// imagedeclare as a program, driven through the console dialog layer: Browse, Generate XML and
// the status label, the way a user meets them.
#include "support/byte_writer.h"
#include "support/console_script.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orvkit::tools {
namespace {

namespace fs = std::filesystem;

TEST(ImageDeclareScript, BrowsesGeneratesAndTellsTheOutcome)
{
    orvtest::TempFolder temp;
    fs::create_directories(temp.path() / "images");
    orvtest::WriteFile(temp.path() / "images" / "Lake.TGA", {});
    fs::create_directories(temp.path() / "blocked" /
                           "b.xml");  // b.tga's declaration cannot be made
    orvtest::WriteFile(temp.path() / "blocked" / "a.tga", {});
    orvtest::WriteFile(temp.path() / "blocked" / "b.tga", {});

    const orvtest::ScriptRun run =
        orvtest::RunConsoleScript(IMAGEDECLARE_PROGRAM, temp.path(),
                                  "click 1002\n"  // an empty field: nothing at all
                                  "type 1004 $T/images\n"
                                  "click 1006\n"
                                  "\n"  // the folder shown, the current one
                                  "type 1004 $T/missing\n"
                                  "click 1002\n"  // nothing to declare, and that is complete
                                  "click 1006\n"
                                  "blocked/a.tga\n"  // no folder: asked again
                                  "images\n"
                                  "click 1002\n"
                                  "enter\n"  // Enter and Escape do nothing
                                  "escape\n"
                                  "type 1004 $T/blocked\n"
                                  "click 1002\n"
                                  "close\n"
                                  "click 1002\n");  // the dialog has ended
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "dialog Image Declaration Tool\n"
                       "type help to list the actions\n"
                       "text 1004: $T/images\n"
                       "Select a folder [$T]: \n"
                       "text 1004: $T\n"
                       "text 1004: $T/missing\n"
                       "text 1003: Generating Image Declarations...\n"
                       "text 1003: Generation Complete\n"
                       "Select a folder [$T]: blocked/a.tga\n"
                       "not a folder: blocked/a.tga\n"
                       "Select a folder [$T]: images\n"
                       "text 1004: $T/images\n"
                       "text 1003: Generating Image Declarations...\n"
                       "text 1003: Generation Complete\n"
                       "text 1004: $T/blocked\n"
                       "text 1003: Generating Image Declarations...\n"
                       "text 1003: Generation Complete\n"
                       "1 could not be written\n");
    // A chooser cancelled by the end of the input empties the field.
    const orvtest::ScriptRun cancelled = orvtest::RunConsoleScript(
        IMAGEDECLARE_PROGRAM, temp.path(), "type 1004 $T/images\nclick 1006\n");
    EXPECT_EQ(cancelled.out, "dialog Image Declaration Tool\n"
                             "type help to list the actions\n"
                             "text 1004: $T/images\n"
                             "Select a folder [$T]: \n"
                             "text 1004: \n");
    EXPECT_TRUE(fs::is_regular_file(temp.path() / "images" / "Lake.xml"));
    EXPECT_TRUE(fs::is_regular_file(temp.path() / "blocked" / "a.xml"));
    EXPECT_TRUE(fs::is_directory(temp.path() / "blocked" / "b.xml"));
    EXPECT_FALSE(fs::exists(temp.path() / "missing"));
}

}  // namespace
}  // namespace orvkit::tools
