// The shell of the list-window tools: one modal dialog with a list box, whose menu items and
// accelerators arrive as commands. The tool gives a table of its commands; the shell runs them
// one at a time and handles Exit, the close box and the list box's selection changes.
#ifndef ORVKIT_UI_LIST_WINDOW_H
#define ORVKIT_UI_LIST_WINDOW_H

#include "ui/dialog.h"

#include <functional>
#include <vector>

namespace orvkit::ui {

// A command of a tool: the id its menu item and accelerator send, and what it does.
struct ListCommand {
    int id;
    std::function<void(Dialog&)> run;
};

// The dialog frame. A command runs to its end before another can start: while one waits in a
// message box or a file or folder prompt, further commands are refused and a close request is
// held until it has finished. Any other command (Enter, Escape) changes nothing.
class ListWindow : public DialogProcedure {
public:
    ListWindow(int listBox, int exitCommand, std::vector<ListCommand> commands);

    void OnInit(Dialog& dialog) override;
    void OnCommand(Dialog& dialog, int command, int notification) override;
    void OnClose(Dialog& dialog) override;

protected:
    int ListBox() const { return listBox_; }
    // The list box's selection changed.
    virtual void OnSelectionChanged(Dialog&) {}
    // Releases what the tool holds open; runs when the dialog closes.
    virtual void Release() {}

private:
    void Close(Dialog& dialog);

    int listBox_;
    int exitCommand_;
    std::vector<ListCommand> commands_;
    bool busy_ = false;
    bool closeRequested_ = false;
};

}  // namespace orvkit::ui

#endif
