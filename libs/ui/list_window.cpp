/*
 * Sends each dialog event to the subclass or the command table, with busy_ set while a table entry
 * runs so that commands arriving through a nested modal loop start nothing new.
 */
#include "ui/list_window.h"

#include <algorithm>

namespace orvkit::ui {

ListWindow::ListWindow(int listBox, int exitCommand, std::vector<ListCommand> commands)
    : listBox_(listBox), exitCommand_(exitCommand), commands_(std::move(commands))
{
}

void ListWindow::OnInit(Dialog&) {}

void ListWindow::OnCommand(Dialog& dialog, int command, int notification)
{
    // An accelerator's command carries notification 1, the same number as a selection change,
    // so the control id is looked at first.
    if (command == listBox_) {
        if (notification == ListSelectionChanged)
            OnSelectionChanged(dialog);
        return;
    }
    const auto entry = std::find_if(commands_.begin(), commands_.end(),
                                    [command](const ListCommand& c) { return c.id == command; });
    if ((command != exitCommand_ && entry == commands_.end()) || busy_)
        return;
    if (command == exitCommand_) {
        Close(dialog);
        return;
    }
    busy_ = true;
    entry->run(dialog);
    busy_ = false;
    if (closeRequested_)
        Close(dialog);
}

void ListWindow::OnClose(Dialog& dialog)
{
    // A tool command is still on the stack here, so the request is only recorded and OnCommand
    // closes once run has returned; Exit chosen at such a moment is dropped instead.
    if (busy_) {
        closeRequested_ = true;
        return;
    }
    Close(dialog);
}

void ListWindow::Close(Dialog& dialog)
{
    Release();
    dialog.End(0);
}

}  // namespace orvkit::ui
