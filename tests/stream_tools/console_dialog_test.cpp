// The console back end and the list-window frame, driven by scripts on standard input.
#include "ui/list_window.h"
#include "ui/console/console_dialog.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace orvkit::ui {
namespace {

// Feeds a script to std::cin for the life of the object.
class ScriptedInput {
public:
    // script_ is declared before saved_, so its buffer exists by the time std::cin is switched to
    // it. The same call returns the buffer that was in use, which the destructor needs.
    explicit ScriptedInput(const std::string& script)
        : script_(script), saved_(std::cin.rdbuf(script_.rdbuf()))
    {
        std::cin.clear();
    }
    // The old buffer goes back before script_ is destroyed; otherwise std::cin would be left
    // pointing at a buffer that no longer exists.
    ~ScriptedInput()
    {
        std::cin.rdbuf(saved_);
        std::cin.clear();
    }

private:
    std::istringstream script_;
    std::streambuf* saved_;
};

// A tool whose Open fills the list and whose Save asks a file question and records events.
class RecordingTool final : public ListWindowTool {
public:
    // Calls in the order they arrive, with the answer or selection each one saw. Tests compare the
    // whole list, so an extra call fails as surely as a missing one.
    std::vector<std::string> events;
    // Stands for an accelerator arriving while Save waits in its message box.
    std::vector<int> nestedCommands;

protected:
    void Open(Dialog& dialog) override
    {
        // An empty optional means that the prompt was cancelled. That is recorded too, and the
        // list then stays as it was.
        const auto chosen =
            dialog.AskOpenFile({"Streams (*.manifest)", "*.manifest", "Open Stream", ".manifest"});
        events.push_back("open " + chosen.value_or("(cancelled)"));
        if (!chosen)
            return;
        // The reset keeps a second Open from adding to the items of the first. ListAdd's result is
        // the item that ListSetData then marks.
        dialog.ListReset(ListBoxControl);
        for (const char* text : {"tank", "jeep"})
            dialog.ListSetData(ListBoxControl, dialog.ListAdd(ListBoxControl, text), 7);
    }
    void Save(Dialog& dialog) override
    {
        // The selection is read before any message is shown, and is -1 when nothing is selected.
        events.push_back("save " + std::to_string(dialog.ListSelection(ListBoxControl)));
        dialog.ShowMessage("Please Select the location to extract the art to.", "Select Location",
                           MessageIcon::Question);
        // These run between the two messages, before the outer Save has returned, so the frame is
        // still inside a command.
        for (int command : nestedCommands)
            OnCommand(dialog, command, 1);
        dialog.ShowMessage("done", "Save", MessageIcon::None);
    }
    void Release() override { events.push_back("release"); }
};

// Runs the tool until the script closes the dialog or runs out, and returns what the dialog
// printed; result receives the value of Run. The scripted input has to outlive Run, which reads
// its actions from std::cin.
std::string RunScript(RecordingTool& tool, const std::string& script, int& result)
{
    ScriptedInput input(script);
    std::ostringstream out;
    // The text before the tab, without the ampersand and in lower case, is the action a script
    // types (save art); the part after it is the accelerator (ctrl+s).
    const DialogLayout layout = ListWindowLayout("Model Grabber", "&Save art\tCtrl+S");
    ConsoleDialog dialog(layout, out);
    result = dialog.Run(tool);
    return out.str();
}

TEST(ConsoleDialog, RunsMenuItemsListSelectionAndEndOfInput)
{
    RecordingTool tool;
    // Starts at something other than the expected 0, so the check at the end shows that Run's
    // value arrived.
    int result = -1;
    const std::string out = RunScript(tool,
                                      "open .manifest\n"
                                      "x.manifest\n"
                                      "select 1\n"
                                      "save art\n",
                                      result);
    // The two messages take no line from the script: it ends with save art, and both are still
    // printed.
    EXPECT_EQ(out, "dialog Model Grabber\n"
                   "open file [Open Stream] Streams (*.manifest): x.manifest\n"
                   "list 1001 (2 items)\n"
                   "  0 tank\n"
                   "  1 jeep\n"
                   "message [Select Location] Please Select the location to extract the art to.\n"
                   "message [Save] done\n");
    // The script never closes the dialog, so the release here comes from the end of the input.
    EXPECT_EQ(tool.events, (std::vector<std::string>{"open x.manifest", "save 1", "release"}));
    EXPECT_EQ(result, 0);
}

TEST(ConsoleDialog, ActionsByFirstWordAcceleratorAndHelp)
{
    RecordingTool tool;
    int result = -1;
    const std::string out = RunScript(tool, "help\nctrl+o\n\nopen\ny\nexit\nsave\n", result);
    EXPECT_NE(out.find("  open .manifest (ctrl+o)\n  save art (ctrl+s)\n  exit\n"),
              std::string::npos)
        << out;
    // The blank answer cancels the first Open; the exit ends the dialog before "save" is read.
    EXPECT_EQ(tool.events, (std::vector<std::string>{"open (cancelled)", "open y", "release"}));
}

TEST(ConsoleDialog, EnterEscapeAndDoubleClickChangeNothing)
{
    RecordingTool tool;
    int result = -1;
    // open fills the list first, so that double-click 0 has an item to act on. The unknown action
    // is reported without ending the dialog, which goes on to read close.
    const std::string out =
        RunScript(tool, "open\nx\nenter\nescape\ndouble-click 0\nbogus\nclose\n", result);
    EXPECT_EQ(tool.events, (std::vector<std::string>{"open x", "release"}));
    EXPECT_NE(out.find("unknown action: bogus"), std::string::npos);
}

TEST(ListWindowFrame, SaveReachesTheToolWithOrWithoutASelection)
{
    RecordingTool tool;
    int result = -1;
    // Saving without a selection still reaches the tool: it is the tool that finds none.
    const std::string out = RunScript(tool, "save\nopen\nx\nselect 0\nselect 1\nsave\n", result);
    // The later select 1 replaces select 0, so the second save sees 1 alone.
    EXPECT_EQ(tool.events, (std::vector<std::string>{"save -1", "open x", "save 1", "release"}));
    EXPECT_EQ(out.find("disabled"), std::string::npos);
}

TEST(ListWindowFrame, NoCommandStartsWhileAnotherWaitsInAPrompt)
{
    RecordingTool tool;
    // All three arrive during the one Save. Were they let through, Open would take the script's
    // close as its file name, and Save would enter itself again without end.
    tool.nestedCommands = {OpenCommand, SaveCommand, ExitCommand};
    int result = -1;
    RunScript(tool, "open\nx\nselect 0\nsave\nclose\n", result);
    EXPECT_EQ(tool.events, (std::vector<std::string>{"open x", "save 0", "release"}));
}

// A close box pressed while Save waits is held until Save has finished.
class ClosingDuringSave final : public ListWindowTool {
public:
    std::vector<std::string> events;

protected:
    void Open(Dialog&) override {}
    void Save(Dialog& dialog) override
    {
        events.push_back("save begins");
        OnClose(dialog);
        events.push_back("save ends");
    }
    void Release() override { events.push_back("release"); }
};

TEST(ListWindowFrame, CloseDuringACommandWaitsForItsEnd)
{
    ClosingDuringSave tool;
    ScriptedInput input("save\nopen\n");
    std::ostringstream out;
    const DialogLayout layout = ListWindowLayout("Sound Grabber", "&Save audio\tCtrl+S");
    ConsoleDialog dialog(layout, out);
    dialog.Run(tool);
    // Had OnClose released the tool at once, release would stand between the two save entries.
    EXPECT_EQ(tool.events, (std::vector<std::string>{"save begins", "save ends", "release"}));
}

}  // namespace
}  // namespace orvkit::ui
