// Each window program's layout table, which the console back end shows, against the resource
// script that the Win32 back end shows: caption, menus, accelerators and controls.
#include "resource_script.h"

#include "imagedeclare_dialog.h"
#include "missionforge_dialog.h"
#include "modelgrab_dialog.h"
#include "mubunpack_dialog.h"
#include "radarforge_dialog.h"
#include "soundgrab_dialog.h"
#include "streamlens_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvkit::ui {
namespace {

// One row per window program: its name, as orvkit_add_program knows it, and its table.
struct ProgramLayout {
    // The key for the lookups below; it has to equal the name in the build's list letter for
    // letter.
    const char* program;
    // A function and not a finished table, so a layout is built when a test asks for it.
    DialogLayout (*layout)();
};
// Rows are found by name, so their order is free. A new window program needs a row here, or the
// first test fails.
const ProgramLayout Programs[] = {
    {"imagedeclare", tools::ImageDeclareLayout}, {"missionforge", tools::MissionForgeLayout},
    {"modelgrab", tools::ModelGrabLayout},       {"mubunpack", tools::MubUnpackLayout},
    {"radarforge", tools::RadarForgeLayout},     {"soundgrab", tools::SoundGrabLayout},
    {"streamlens", tools::StreamLensLayout},
};

// Every window program of the build with its resource script, as the build records them.
struct WindowProgram {
    const char* program;
    const char* resources;
};
// The rows come from an included file, so a program added to the build is tested without an edit
// here.
const WindowProgram WindowPrograms[] = {
#include "window_programs.inc"
};

// Binary mode keeps the line ends as they are in the file. A file that can't be opened gives an
// empty text and no error, so a caller has to check for that.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const char* KindName(ControlKind kind)
{
    // The kind's numeric value is the index, so the names must stand in the order of the
    // enumerators. A kind added to ControlKind needs a name at the same place, or the read goes
    // past the array.
    static const char* const names[] = {"label", "edit", "button", "radio", "list", "preview"};
    return names[static_cast<int>(kind)];
}

// The layout as lines, so that a difference shows as the lines that differ.
std::string Describe(const DialogLayout& layout)
{
    std::ostringstream out;
    // Both sides of the comparison pass through here, so a field left out of this text is a field
    // that no comparison covers. The filling control is such a field and gets its own check below.
    out << "dialog " << layout.dialogResource << " menu " << layout.menuResource << " accelerators "
        << layout.acceleratorResource << "\ncaption " << layout.caption << "\n";
    for (const Popup& popup : layout.menu) {
        out << "popup " << popup.text << "\n";
        // A separator has no text and command 0, so it shows as "item 0 " and its place in the
        // menu is compared as well.
        for (const MenuItem& item : popup.items)
            out << "  item " << item.command << " " << item.text << "\n";
    }
    for (const Accelerator& accelerator : layout.accelerators)
        out << "ctrl+" << accelerator.key << " " << accelerator.command << "\n";
    // Quotes make an empty text visible, and the group mark is written only where it is set.
    // Controls keep their table order, so two swapped rows count as a difference.
    for (const Control& control : layout.controls)
        out << "control " << control.id << " " << KindName(control.kind) << " '" << control.text
            << "'" << (control.startsGroup ? " group" : "") << "\n";
    return out.str();
}

TEST(ResourceLayout, EveryWindowProgramHasALayoutRow)
{
    // The loop runs over the build's list and not over Programs, because a row missing from
    // Programs can't be noticed from its own side.
    for (const WindowProgram& window : WindowPrograms) {
        const auto row =
            std::find_if(std::begin(Programs), std::end(Programs), [&](const ProgramLayout& p) {
                return std::string(p.program) == window.program;
            });
        // An expectation and not an assertion, so one run names each program that lacks a row.
        EXPECT_NE(row, std::end(Programs)) << window.program << " has no row in " << __FILE__;
    }
}

TEST(ResourceLayout, EachProgramsTableMatchesItsResourceScript)
{
    for (const WindowProgram& window : WindowPrograms) {
        // Puts the program's name on failures inside the loop, whose messages would otherwise look
        // alike.
        SCOPED_TRACE(window.program);
        const auto row =
            std::find_if(std::begin(Programs), std::end(Programs), [&](const ProgramLayout& p) {
                return std::string(p.program) == window.program;
            });
        // The test above already reports the missing row; going on here would read through the end
        // iterator.
        if (row == std::end(Programs))
            continue;
        const std::filesystem::path script(window.resources);
        const std::string header = ReadText(script.parent_path() / "resource.h");
        // ReadText gives an empty text for a missing file. Stopping here names the cause, where
        // reading on would blame the first id that the header should have defined.
        ASSERT_FALSE(header.empty()) << "no resource.h beside " << script;
        const ResourceScript resources =
            ReadResourceScript(ReadText(script), ReadResourceHeader(header));
        const DialogLayout layout = row->layout();
        // Compared as text, so a failure prints the lines that differ.
        EXPECT_EQ(Describe(layout), Describe(resources.layout));
        // A control fills the client area exactly when the dialog has a sizing frame.
        EXPECT_EQ(layout.fillingControl != 0, resources.sizingFrame);
        // A filling control must also be one of the layout's own controls; zero means that there
        // is none.
        if (layout.fillingControl != 0) {
            EXPECT_TRUE(
                std::any_of(layout.controls.begin(), layout.controls.end(),
                            [&](const Control& c) { return c.id == layout.fillingControl; }));
        }
    }
}

// The reader itself, on the statements a generator's dialog uses.
TEST(ResourceScriptReader, ReadsControlsGroupsMenusAndAccelerators)
{
    // The third line ends in a comment, which must not spoil its value.
    const std::string header = "#define IDD_MAIN 102\n#define IDC_FOLDER 1004\n"
                               "#define IDM_GO 40003 // a comment\n";
    // The statements are picked for their odd cases: doubled quotes in the caption, a menu id in
    // hex (0x68 is 104), a label with and without its default group, a CONTROL statement that runs
    // over a line end, and text that has to be skipped.
    const std::string script = "#include \"resource.h\"\n"
                               "LANGUAGE 9, 1\n"
                               "IDD_MAIN DIALOGEX 0, 0, 288, 159\n"
                               "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_THICKFRAME\n"
                               "CAPTION \"Mission \"\"Forge\"\"\"\n"
                               "MENU 0x68\n"
                               "FONT 8, \"MS Shell Dlg\", 400, 0, 0x1\n"
                               "BEGIN\n"
                               "    EDITTEXT IDC_FOLDER, 7, 17, 147, 14, ES_AUTOHSCROLL\n"
                               "    LTEXT \"Folder:\", IDC_STATIC, 7, 7, 109, 8\n"
                               "    /* a label that starts no group */\n"
                               "    LTEXT \"Note\", -1, 7, 7, 9, 8, NOT WS_GROUP\n"
                               "    AUTORADIOBUTTON \"Kavor\", 1005, 7, 42, 28, 10\n"
                               "    CONTROL \"Left\", 1013, \"Button\", BS_AUTORADIOBUTTON | "
                               "WS_GROUP,\n"
                               "            133, 95, 29, 10\n"
                               "    CONTROL \"\", -1, \"Static\", SS_OWNERDRAW, 301, 0, 318, 355\n"
                               "    PUSHBUTTON \"&Go\", IDM_GO, 93, 33, 50, 14\n"
                               "    LISTBOX 1011, 7, 80, 120, 72, LBS_NOTIFY | WS_VSCROLL\n"
                               "END\n"
                               "104 MENU\nBEGIN\n  POPUP \"&Edit\"\n  BEGIN\n"
                               "    MENUITEM \"&Extract...\\tCtrl-E\", IDM_GO\n"
                               "    MENUITEM SEPARATOR\n  END\nEND\n"
                               "104 ACCELERATORS\nBEGIN\n  \"E\", IDM_GO, VIRTKEY, CONTROL\nEND\n";
    const ResourceScript read = ReadResourceScript(script, ReadResourceHeader(header));
    EXPECT_TRUE(read.sizingFrame);
    // Menu 104 stems from the dialog's own MENU line. "Folder:" starts a group without saying so,
    // while "Note" has cleared it with NOT WS_GROUP.
    EXPECT_EQ(Describe(read.layout), "dialog 102 menu 104 accelerators 104\n"
                                     "caption Mission \"Forge\"\n"
                                     "popup &Edit\n"
                                     "  item 40003 &Extract...\tCtrl-E\n"
                                     "  item 0 \n"
                                     "ctrl+E 40003\n"
                                     "control 1004 edit ''\n"
                                     "control -1 label 'Folder:' group\n"
                                     "control -1 label 'Note'\n"
                                     "control 1005 radio 'Kavor'\n"
                                     "control 1013 radio 'Left' group\n"
                                     "control -1 preview ''\n"
                                     "control 40003 button '&Go'\n"
                                     "control 1011 list ''\n");
}

TEST(ResourceScriptReader, RefusesWhatItCannotCompare)
{
    // In order: a control statement the reader doesn't know, an id that no header defines, a
    // shortcut with Alt and without Ctrl, and a script without a dialog.
    const char* const scripts[] = {
        "101 DIALOGEX 0, 0, 1, 1\nBEGIN\n  GROUPBOX \"x\", 1, 0, 0, 1, 1\nEND\n",
        "101 DIALOGEX 0, 0, 1, 1\nBEGIN\n  EDITTEXT IDC_UNKNOWN, 0, 0, 1, 1\nEND\n",
        "101 DIALOGEX 0, 0, 1, 1\nBEGIN\nEND\n1 ACCELERATORS\nBEGIN\n  \"O\", 5, VIRTKEY, "
        "ALT\nEND\n",
        "104 MENU\nBEGIN\nEND\n",
    };
    // The id map is empty, so numbers and IDC_STATIC are the ids that can still be resolved.
    for (const char* script : scripts)
        EXPECT_THROW(ReadResourceScript(script, {}), ResourceScriptError) << script;
}

}  // namespace
}  // namespace orvkit::ui
