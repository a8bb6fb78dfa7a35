// The console back end and the list-window frame, driven by scripts on an input stream.
#include "ui/console/console_dialog.h"
#include "ui/list_window.h"

#include "support/byte_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace orvkit::ui {
namespace {

// The layouts and the tools' command tables share these ids, so a script line that names a menu
// item reaches the handler stored under the same number.
constexpr int ListBoxId = 1001;
constexpr int OpenId = 40009;
constexpr int ExitId = 40010;
constexpr int SaveId = 40011;

// Menu texts keep their mnemonic, dots and tab-separated shortcut on purpose: "&Open
// .Manifest...\tCtrl+O" has to come out as the action "open .manifest (ctrl+o)" in the help test.
// The save text is a parameter because the tools of these tests word it differently.
DialogLayout ListLayout(const std::string& caption, const std::string& saveText)
{
    return {
        .caption = caption,
        .menu = {{"&File",
                  {{OpenId, "&Open .Manifest...\tCtrl+O"},
                   {SaveId, saveText},
                   MenuSeparator,
                   {ExitId, "E&xit"}}}},
        .accelerators = {{'O', OpenId}, {'S', SaveId}},
        .controls = {{ListBoxId, ControlKind::ListBox}},
    };
}

// The first lines of every dialog.
std::string Start(const std::string& caption)
{
    // Tests that compare the whole output put this in front of their expected text, so a change of
    // the greeting is made here once.
    return "dialog " + caption + "\ntype help to list the actions\n";
}

// A folder that is the current directory while it lives, holding empty files of these names,
// for the open prompt, which takes only an existing file.
class FilesHere {
public:
    // The old directory is read in the initializer list, before the body changes it. The files are
    // written through the folder's full path first, and the folder becomes current last.
    explicit FilesHere(std::initializer_list<const char*> names)
        : previous_(std::filesystem::current_path())
    {
        for (const char* name : names)
            orvtest::WriteFile(folder_.path() / name, {});
        std::filesystem::current_path(folder_.path());
    }
    // The body runs before the members are destroyed, so the process has left the folder by the
    // time folder_ goes away. Windows refuses to remove a directory that is some process's current
    // one.
    ~FilesHere() { std::filesystem::current_path(previous_); }
    // A copy would restore the directory a second time, at a moment nobody expects.
    FilesHere(const FilesHere&) = delete;
    FilesHere& operator=(const FilesHere&) = delete;

private:
    orvtest::TempFolder folder_;
    std::filesystem::path previous_;
};

// Runs the procedure on the script; gives what the dialog printed.
std::string RunScript(const DialogLayout& layout, DialogProcedure& procedure,
                      const std::string& script, int* result = nullptr)
{
    // The end of the script is the end of the dialog's input, which is why many scripts here have
    // no closing line.
    std::istringstream in(script);
    std::ostringstream out;
    // The dialog lives only for this call while the procedure belongs to the test, so the recorded
    // events can still be read after the dialog is gone.
    ConsoleDialog dialog(layout, in, out);
    const int ended = dialog.Run(procedure);
    if (result)
        *result = ended;
    return out.str();
}

// A tool whose Open fills the list and whose Save shows two message boxes and records events.
class RecordingTool final : public ListWindow {
public:
    // Tests compare the whole vector, so an extra call, a missing one or a wrong order fails them
    // alike.
    std::vector<std::string> events;
    // Stands for an accelerator arriving while Save waits in its message box.
    std::vector<int> nestedCommands;

    // The handlers capture this and record into the object built here, so they must not outlive
    // it. ExitId is handed over apart from the command table, since leaving needs no handler of
    // the tool.
    RecordingTool()
        : ListWindow(ListBoxId, ExitId,
                     {{OpenId, [this](Dialog& dialog) { Open(dialog); }},
                      {SaveId, [this](Dialog& dialog) { Save(dialog); }}})
    {
    }

private:
    void Open(Dialog& dialog)
    {
        const auto chosen =
            dialog.AskOpenFile({"Streams (*.manifest)", "*.manifest", "Open Stream", ".manifest"});
        // The answer is recorded before the early return, so that a cancelled prompt leaves "open
        // (cancelled)" and can be told from an Open that never ran.
        events.push_back("open " + chosen.value_or("(cancelled)"));
        if (!chosen)
            return;
        // Emptying the list first keeps a second Open from adding its two rows below the old ones.
        // ListAdd gives the index of the new row, which ListSetData then uses.
        dialog.ListReset(ListBoxId);
        for (const char* text : {"tank", "jeep"})
            dialog.ListSetData(ListBoxId, dialog.ListAdd(ListBoxId, text), 7);
    }
    void Save(Dialog& dialog)
    {
        // Without a selection this records "save -1"; with the second row selected it records
        // "save 1".
        events.push_back("save " + std::to_string(dialog.ListSelection(ListBoxId)));
        dialog.ShowMessage("Please Select the location to extract the art to.", "Select Location",
                           MessageIcon::Question);
        // These calls run while Save is still on the stack, between its two messages, as a command
        // would that arrives during a modal message box. The frame has to turn them away; this
        // loop doesn't guard itself.
        for (int command : nestedCommands)
            OnCommand(dialog, command, 1);
        dialog.ShowMessage("done", "Save", MessageIcon::None);
    }
    void OnSelectionChanged(Dialog& dialog) override
    {
        events.push_back("selected " + std::to_string(dialog.ListSelection(ListBoxId)));
    }
    void Release() override { events.push_back("release"); }
};

// One session from start to end: the first line names the menu item, the second answers its
// prompt, then a row is selected and saved. No line closes the dialog, so the end of the input has
// to do it, with result 0 and a release.
TEST(ConsoleDialog, RunsMenuItemsListSelectionAndEndOfInput)
{
    const FilesHere files{"x.manifest"};
    RecordingTool tool;
    // Starting at -1 makes the later check for 0 prove that Run delivered the value.
    int result = -1;
    const std::string out = RunScript(ListLayout("Model Grabber", "&Save art\tCtrl+S"), tool,
                                      "open .manifest\n"
                                      "x.manifest\n"
                                      "select 1\n"
                                      "select 1\n"
                                      "save art\n",
                                      &result);
    // The full text is compared, so this also fixes that selecting a row prints nothing and that
    // the list is printed once, after Open has filled it.
    EXPECT_EQ(out,
              Start("Model Grabber") +
                  "open file [Open Stream] Streams (*.manifest): x.manifest\n"
                  "list 1001 (2 items)\n"
                  "  0 tank\n"
                  "  1 jeep\n"
                  "message [Select Location] Please Select the location to extract the art to.\n"
                  "message [Save] done\n");
    // Selecting the selected item again is no change.
    EXPECT_EQ(tool.events,
              (std::vector<std::string>{"open x.manifest", "selected 1", "save 1", "release"}));
    EXPECT_EQ(result, 0);
}

// Open is reached here in two ways, by "ctrl+o" and by "open", the first word of "open .manifest".
// The file "y" lacks the extension of the filter and is still accepted, so the prompt checks that
// a file exists and not that it matches the pattern.
TEST(ConsoleDialog, ActionsByFirstWordAcceleratorAndHelp)
{
    const FilesHere files{"y"};
    RecordingTool tool;
    const std::string out = RunScript(ListLayout("Model Grabber", "&Save art\tCtrl+S"), tool,
                                      "help\nctrl+o\n\nopen\ny\nexit\nsave\n");
    // Separators are no actions.
    EXPECT_NE(out.find("actions:\n  open .manifest (ctrl+o)\n  save art (ctrl+s)\n  exit\n"
                       "  select N\n"),
              std::string::npos)
        << out;
    // The blank answer cancels the first Open; the exit ends the dialog before "save" is read.
    EXPECT_EQ(tool.events, (std::vector<std::string>{"open (cancelled)", "open y", "release"}));
}

// A double click on row 0 still selects it, hence "selected 0", but starts no command; enter and
// escape leave no event at all. An unknown word is reported and the dialog reads on.
TEST(ConsoleDialog, EnterEscapeAndDoubleClickChangeNothing)
{
    const FilesHere files{"x"};
    RecordingTool tool;
    const std::string out = RunScript(ListLayout("Model Grabber", "&Save art\tCtrl+S"), tool,
                                      "open\nx\nenter\nescape\ndouble-click 0\nbogus\nclose\n");
    EXPECT_EQ(tool.events, (std::vector<std::string>{"open x", "selected 0", "release"}));
    EXPECT_NE(out.find("unknown action: bogus"), std::string::npos);
}

// As the Windows open dialog, which lets only an existing file through, the prompt refuses any
// other answer and asks again; the end of the input cancels it.
TEST(ConsoleDialog, OpenPromptTakesOnlyAnExistingFile)
{
    const FilesHere files{"x.manifest"};
    // A relative name, so it lands in the temporary folder, and must therefore come after
    // FilesHere has changed the directory. It ends in .manifest to show that a matching name
    // doesn't make a folder acceptable.
    std::filesystem::create_directory("folder.manifest");
    // This is a plain pointer, so each sum below needs a std::string beside it before the + can
    // join texts.
    const char* const prompt = "open file [Open Stream] Streams (*.manifest): ";
    // In the first case a missing name and a folder are each refused with their own message before
    // x.manifest is taken. In the second the input ends at the repeated prompt, which leaves a
    // bare line end and a cancelled Open.
    const struct {
        std::string script;
        std::string shown;
        std::vector<std::string> events;
    } cases[] = {
        {"open\nmissing.manifest\nfolder.manifest\nx.manifest\n",
         prompt + std::string("missing.manifest\nno such file: missing.manifest\n") + prompt +
             "folder.manifest\nnot a file: folder.manifest\n" + prompt +
             "x.manifest\nlist 1001 (2 items)\n  0 tank\n  1 jeep\n",
         {"open x.manifest", "release"}},
        {"open\nmissing.manifest\n",
         prompt + std::string("missing.manifest\nno such file: missing.manifest\n") + prompt + "\n",
         {"open (cancelled)", "release"}},
    };
    for (const auto& c : cases) {
        // A new tool for each case keeps the events of one script out of the next comparison.
        RecordingTool tool;
        const std::string out =
            RunScript(ListLayout("Model Grabber", "&Save art\tCtrl+S"), tool, c.script);
        EXPECT_EQ(out, Start("Model Grabber") + c.shown) << c.script;
        EXPECT_EQ(tool.events, c.events) << c.script;
    }
}

// The first save comes before the list has any rows and is recorded with -1; the second follows a
// selection and is recorded with 0.
TEST(ListWindowFrame, SaveReachesTheToolWithOrWithoutASelection)
{
    const FilesHere files{"x"};
    RecordingTool tool;
    // Saving without a selection still reaches the tool: it is the tool that finds none.
    const std::string out = RunScript(ListLayout("Model Grabber", "&Save art\tCtrl+S"), tool,
                                      "save\nopen\nx\nselect 0\nsave\n");
    EXPECT_EQ(tool.events,
              (std::vector<std::string>{"save -1", "open x", "selected 0", "save 0", "release"}));
    // A frame that greyed out Save for lack of a selection would announce it in the output; none
    // of that may appear.
    EXPECT_EQ(out.find("disabled"), std::string::npos);
}

// The three commands arrive inside Save and must leave no trace. If Open got in, it would take the
// script's "close" as its file name; if Save got in, it would run the same loop again and call
// itself without end.
TEST(ListWindowFrame, NoCommandStartsWhileAnotherWaitsInAPrompt)
{
    const FilesHere files{"x"};
    RecordingTool tool;
    tool.nestedCommands = {OpenId, SaveId, ExitId};
    RunScript(ListLayout("Model Grabber", "&Save art\tCtrl+S"), tool,
              "open\nx\nselect 0\nsave\nclose\n");
    EXPECT_EQ(tool.events, (std::vector<std::string>{"open x", "selected 0", "save 0", "release"}));
}

// A close box pressed while a command waits is held until the command has finished.
class ClosingDuringSave final : public ListWindow {
public:
    std::vector<std::string> events;

    // Save is the one command with a handler, though the layout also offers Open. That gives the
    // test a menu item the tool doesn't know.
    ClosingDuringSave()
        : ListWindow(ListBoxId, ExitId, {{SaveId, [this](Dialog& dialog) { Save(dialog); }}})
    {
    }

private:
    void Save(Dialog& dialog)
    {
        events.push_back("save begins");
        // Closing from inside the handler is the point of this class: the call has to return so
        // that "save ends" can be recorded before the release.
        OnClose(dialog);
        events.push_back("save ends");
    }
    void Release() override { events.push_back("release"); }
};

// The order of the events is the proof: a "release" between "save begins" and "save ends" would
// mean that the close had cut the command short.
TEST(ListWindowFrame, CloseDuringACommandWaitsForItsEnd)
{
    ClosingDuringSave tool;
    // "open" is a menu item but no command of this tool: it changes nothing.
    RunScript(ListLayout("Sound Grabber", "&Save audio\tCtrl+S"), tool, "open\nsave\nopen\n");
    EXPECT_EQ(tool.events, (std::vector<std::string>{"save begins", "save ends", "release"}));
}

// A dialog procedure that records every call, with the check state of the radio buttons at the
// time of each command.
class Recorder final : public DialogProcedure {
public:
    // The ids to query, in the order of the digits. With 11, 12, 13, 21 and 22 here, a click on 13
    // records "13 00100"; with none, the event is the command and a space, as in "90 ".
    std::vector<int> radios;
    std::vector<std::string> events;
    std::vector<std::string> messageLines;

    void OnInit(Dialog&) override { events.push_back("init"); }
    void OnCommand(Dialog& dialog, int command, int) override
    {
        std::string checked;
        for (int radio : radios)
            checked += dialog.IsChecked(radio) ? '1' : '0';
        // Recorded ahead of the special cases below, so whatever they trigger, such as "paint 70",
        // comes after its command in the list.
        events.push_back(std::to_string(command) + " " + checked);
        // The message has three lines, to show how the later ones are indented, and the text is
        // then set by code instead of by typing, to show that this is printed too.
        if (command == 90) {
            dialog.ShowMessage("Extraction Complete\n2 files could not be written.\nlast",
                               "Extraction Complete", MessageIcon::None);
            dialog.SetItemText(30, "set by the program");
        }
        if (command == 91)
            dialog.Repaint(70);
        if (command == 92) {
            // The last field is the name that the prompt offers and that an empty answer accepts.
            const auto name = dialog.AskSaveFile(
                {"Texture (*.dds)", "*.dds", "Save texture", ".dds", "tank.dds"});
            events.push_back("saved as " + name.value_or("(cancelled)"));
        }
    }
    void OnClose(Dialog& dialog) override
    {
        events.push_back("close");
        // This procedure has to end the dialog itself, and the 0 given here is what Run returns.
        dialog.End(0);
    }
    void OnPaint(Dialog&, int control) override
    {
        events.push_back("paint " + std::to_string(control));
    }
    void OnEnded() override { events.push_back("ended"); }
};

// Two groups of radio buttons as a dialog template lays them out: a label starts each group,
// and a push button inside a group takes no part in it.
const DialogLayout Sides{
    .caption = "Mission Forge",
    .controls = {{30, ControlKind::Edit},
                 {-1, ControlKind::Label, "Side:", true},
                 {10, ControlKind::Button, "&Browse..."},
                 {11, ControlKind::RadioButton, "Kavor"},
                 {12, ControlKind::RadioButton, "Vyrn"},
                 {13, ControlKind::RadioButton, "Teshk"},
                 {-1, ControlKind::Label, "Position:", true},
                 {21, ControlKind::RadioButton, "Left"},
                 {22, ControlKind::RadioButton, "Right"},
                 {70, ControlKind::Preview},
                 {90, ControlKind::Button, "Report"},
                 {91, ControlKind::Button, "Repaint"},
                 {92, ControlKind::Button, "Save"}},
};

// The scripts move checks about within two groups and read the digits after each click. In the
// second case 21 gives 00010, 12 adds its own check for 01010, 22 takes over from 21 for 01001,
// and 11 takes over from 12 for 10001.
TEST(ConsoleDialog, ClickChecksARadioButtonAndUnchecksTheOthersOfItsGroup)
{
    const struct {
        const char* script;
        std::vector<std::string> events;  // command, then checks of 11 12 13 21 22
    } cases[] = {
        {"click 11\nclick 13\n", {"11 10000", "13 00100"}},
        // The other group keeps its check.
        {"click 21\nclick 12\nclick 22\nclick 11\n",
         {"21 00010", "12 01010", "22 01001", "11 10001"}},
        // A push button of the group, and a click on the checked button, change nothing.
        {"click 12\nclick 10\nclick 12\n", {"12 01000", "10 01000", "12 01000"}},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        recorder.radios = {11, 12, 13, 21, 22};
        RunScript(Sides, recorder, c.script);
        // Each script ends without a close line, so its clicks stand between "init" and the
        // "close" and "ended" that the end of the input brings.
        std::vector<std::string> expected{"init"};
        expected.insert(expected.end(), c.events.begin(), c.events.end());
        expected.insert(expected.end(), {"close", "ended"});
        EXPECT_EQ(recorder.events, expected) << c.script;
    }
}

// A text line is printed when the text differs from the one before, so the repeated line is silent
// and the empty one clears the field. Typing leaves no event, and a repaint calls OnPaint before
// the next script line is read.
TEST(ConsoleDialog, PrintsChangedTextsMessageLinesAndPaintsAPreviewAtOnce)
{
    Recorder recorder;
    const std::string out = RunScript(Sides, recorder,
                                      "type 30 C:\\out\n"
                                      "type 30 C:\\out\n"  // unchanged: nothing printed
                                      "type 30\n"
                                      "click 90\n"
                                      "click 91\n");
    EXPECT_EQ(out, Start("Mission Forge") + "text 30: C:\\out\n"
                                            "text 30: \n"
                                            "message [Extraction Complete] Extraction Complete\n"
                                            "  2 files could not be written.\n"
                                            "  last\n"
                                            "text 30: set by the program\n");
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"init", "90 ", "91 ", "paint 70", "close", "ended"}));
}

// An id that isn't in the layout and a word that isn't a number get the same answer and reach no
// handler. The last click shows that the dialog goes on after such lines.
TEST(ConsoleDialog, ClickAndTypeNameAControlOfTheDialog)
{
    Recorder recorder;
    const std::string out =
        RunScript(Sides, recorder, "click 99\nclick x\ntype 99 text\ntype x text\nclick 10\n");
    EXPECT_EQ(out, Start("Mission Forge") + "no such control: 99\n"
                                            "no such control: x\n"
                                            "no such control: 99\n"
                                            "no such control: x\n");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"init", "10 ", "close", "ended"}));
}

// An empty line takes the offered tank.dds, a typed name loses the blanks around it, and the end
// of the input cancels instead of accepting the offered name.
TEST(ConsoleDialog, SavePromptShowsTheInitialNameThatEnterTakes)
{
    const struct {
        const char* answer;
        const char* shown;
        const char* saved;
    } cases[] = {
        {"\n", "", "tank.dds"},
        {"  other.dds \n", "other.dds", "other.dds"},
        {"", "", "(cancelled)"},  // end of input
    };
    for (const auto& c : cases) {
        Recorder recorder;
        const std::string out = RunScript(Sides, recorder, std::string("click 92\n") + c.answer);
        EXPECT_EQ(out, Start("Mission Forge") +
                           "save file [Save texture] Texture (*.dds) [tank.dds]: " + c.shown + "\n")
            << c.answer;
        // Event 2 follows "init" and "92 ". The assertion leaves the test before the index below
        // could run past a shorter list.
        ASSERT_GE(recorder.events.size(), 3u);
        EXPECT_EQ(recorder.events[2], std::string("saved as ") + c.saved);
    }
}

// The click after "close" must not be read, and "ended" must follow "close" once. The result
// starts at -1, so the 0 comes from the dialog.
TEST(ConsoleDialog, EndedRunsOnceAfterTheDialogEnds)
{
    Recorder recorder;
    int result = -1;
    RunScript(Sides, recorder, "close\nclick 11\n", &result);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"init", "close", "ended"}));
    EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace orvkit::ui
