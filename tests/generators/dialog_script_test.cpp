// Both generator dialogs driven through the console back end by scripts, as a user would drive
// them: radio groups, the mission list, Browse, Generate, and a refusal that a script can see.
#include "generator_fixture.h"

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace orvkit::tools {
namespace {

namespace fs = std::filesystem;
using converters_test::ReadFile;

// Each test writes a script to a file, runs one of the generator programs in a shell with that
// file as standard input, and judges the run by its exit code, its two output streams and what it
// left in the output folder. The script's lines name controls by number, as in "type 1003 2" or
// "click 1001", and take effect in order. Run collects the results in a ScriptRun, and Folder
// gives the line that types the output folder into control 1004.
struct ScriptRun {
    // This is the status of the shell, which normally passes on that of the program. It is -1 if
    // the shell itself did not exit normally.
    int exitCode;
    std::string out, err;
};

class DialogScriptTest : public GeneratorTest {
protected:
    // Runs the program with the script's lines as its standard input.
    ScriptRun Run(const std::string& program, const std::string& script)
    {
        // The script and both captures lie beside Out(), not in it, so a test can still check that
        // the program made no output folder. A second Run in the same test overwrites them, which
        // is harmless because their texts were already copied into the result.
        const fs::path input = folder_.path() / "script.txt";
        converters_test::WriteFile(input, script);
        const fs::path out = folder_.path() / "out.txt", err = folder_.path() / "err.txt";
        const std::string command = "\"" + (fs::path(ORVKIT_TOOL_DIR) / program).string() +
                                    "\" < \"" + input.string() + "\" > \"" + out.string() +
                                    "\" 2> \"" + err.string() + "\"";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    }
    // The newline at the end lets a test append its next command directly.
    std::string Folder() const { return "type 1004 " + Out().string() + "\n"; }
};

// Vyrn, then Left of the other group: the side stays checked. The same mission is added twice
// (the controls keep their texts), one with a zero x is not added, Escape closes nothing.
TEST_F(DialogScriptTest, MissionForgeListsMissionsAndGeneratesWithEveryOne)
{
    // 1013 is clicked first and 1014 later, so the missions carry RightCenter, the last choice.
    // Each click on 1012 tries to add a mission from the fields: x 100, y 50, frame 2, morph ratio
    // 0.5, depth 5. Generate (1001) comes after the escape, so the written file also shows that
    // the dialog was still open.
    const ScriptRun run =
        Run("missionforge", Folder() + "click 1007\n"
                                       "type 1003 3\n"
                                       "click 1013\n"
                                       "type 1015 100\ntype 1016 50\ntype 1018 2\n"
                                       "type 1019 0.5\ntype 1020 5\n"
                                       "click 1014\n"
                                       "click 1012\n"
                                       "click 1012\n"
                                       "type 1015 0\n"
                                       "click 1012\n"
                                       "escape\n"
                                       "click 1001\n"
                                       "close\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("list 1011 (2 items)\n  0 RightCenter 100.000000 50.000000\n"
                           "  1 RightCenter 100.000000 50.000000\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("(3 items)"), std::string::npos);

    // Both missions name frame 2, where the later one replaces the earlier and is placed under its
    // list index, "1". The expected movie therefore needs the mission twice: with one, the name
    // would be "0" and the bytes would differ.
    const TowMission mission{"RightCenter", 100.0f, 50.0f, 0.5f, 2, 5};
    const std::string written = ReadFile(Out() / "TowAlien_3.qel");
    // A folder of its own keeps the expected screen from overwriting the one the program wrote.
    const fs::path expected = folder_.path() / "expected";
    ASSERT_EQ(GenerateTowUi(3, "Alien", expected.string(), std::vector{mission, mission}).outcome,
              Outcome::Written);
    EXPECT_EQ(written, ReadFile(expected / "TowAlien_3.qel"));
}

TEST_F(DialogScriptTest, RadarForgeTakesTheLastSideClickedOfItsGroup)
{
    // 1005 stands for Kavor and 1008 for Teshk. The second click has to uncheck the first, so the
    // Teshk movie must exist and the Kavor one must not.
    const ScriptRun run =
        Run("radarforge", Folder() + "click 1005\nclick 1008\ntype 1003 2\nclick 1001\n");
    EXPECT_EQ(run.exitCode, 0);  // the end of the script closes the dialog
    EXPECT_EQ(run.err, "");
    // The whole output is compared, so this also pins that the clicks and a successful Generate
    // print nothing.
    EXPECT_EQ(run.out, "dialog Radar Forge\ntype help to list the actions\ntext 1004: " +
                           Out().string() + "\ntext 1003: 2\n");
    EXPECT_TRUE(fs::is_regular_file(Out() / "TowMiniMapTeshk.qel"));
    EXPECT_FALSE(fs::exists(Out() / "TowMiniMapKavor.qel"));
}

TEST_F(DialogScriptTest, AGenerateWithoutFolderSideOrNumberDoesNothing)
{
    // Each case spoils one of the three inputs and keeps the other two valid, so no other input
    // can be the reason that nothing happens.
    const struct {
        const char* what;
        std::string script;
    } cases[] = {
        {"no folder", "click 1005\ntype 1003 2\nclick 1001\n"},
        {"no side", Folder() + "type 1003 2\nclick 1001\n"},
        {"number 0", Folder() + "click 1005\ntype 1003 0\nclick 1001\n"},
        {"no number", Folder() + "click 1005\ntype 1003 two\nclick 1001\n"},
    };
    for (const auto& c : cases) {
        const ScriptRun run = Run("radarforge", c.script);
        EXPECT_EQ(run.exitCode, 0) << c.what;
        EXPECT_EQ(run.err, "") << c.what;
        // The cases can share one folder because none of them may create it.
        EXPECT_FALSE(fs::exists(Out())) << c.what;
    }
}

TEST_F(DialogScriptTest, ARefusedScreenIsOneLineOnStandardError)
{
    // 10000 is one above the limit. It is a valid non-zero number for the dialog, so the refusal
    // comes with a message, unlike the silent cases above, and the exit code stays 0.
    const ScriptRun tooMany =
        Run("radarforge", Folder() + "click 1005\ntype 1003 10000\nclick 1001\n");
    EXPECT_EQ(tooMany.exitCode, 0);
    EXPECT_EQ(tooMany.err,
              "radarforge: a minimap is made for at most 9999 theaters and for one at least, not "
              "10000\n");
    EXPECT_FALSE(fs::exists(Out()));

    const std::string longFolder = (Out() / std::string(260, 'f')).string();
    const ScriptRun tooLong =
        Run("missionforge", "type 1004 " + longFolder + "\nclick 1005\ntype 1003 1\nclick 1001\n");
    // Only the program's name at the start and the single line are pinned, not the wording of the
    // refusal.
    EXPECT_EQ(std::count(tooLong.err.begin(), tooLong.err.end(), '\n'), 1) << tooLong.err;
    EXPECT_EQ(tooLong.err.rfind("missionforge: ", 0), 0u) << tooLong.err;
    EXPECT_FALSE(fs::exists(Out()));
}

// The end of the input cancels the second Browse.
TEST_F(DialogScriptTest, BrowseFillsTheFolderFieldAndACancelEmptiesIt)
{
    // The folder must exist before fs::canonical is called below, which fails on a missing path.
    fs::create_directories(Out());
    const ScriptRun run = Run("radarforge", "click 1006\n" + Out().string() + "\nclick 1006\n");
    const std::string chosen = "text 1004: " + fs::canonical(Out()).string() + "\n";
    EXPECT_NE(run.out.find("]: " + Out().string() + "\n" + chosen), std::string::npos) << run.out;
    // The prompt offers the current directory, which the program inherits from this process.
    // Cancelling must not fall back on that offer or keep the earlier choice: the field ends up
    // empty.
    EXPECT_TRUE(run.out.ends_with(chosen + "Select a folder [" + fs::current_path().string() +
                                  "]: \ntext 1004: \n"))
        << run.out;
}

}  // namespace
}  // namespace orvkit::tools
