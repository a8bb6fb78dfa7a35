#include "ui/list_window.h"

namespace orvkit::ui {

DialogLayout ListWindowLayout(const std::string& caption, const std::string& saveText)
{
    DialogLayout layout;
    layout.dialogResource = ListWindowDialog;
    layout.acceleratorResource = ListWindowAccelerators;
    layout.caption = caption;
    layout.menu = {
        {OpenCommand, "&Open .Manifest...\tCtrl+O"},
        {SaveCommand, saveText},
        {ExitCommand, "E&xit"},
    };
    layout.accelerators = {
        {'O', OpenCommand},
        {'S', SaveCommand},
    };
    layout.listBoxes = {ListBoxControl};
    return layout;
}

void ListWindowTool::OnInit(Dialog&) {}

void ListWindowTool::OnCommand(Dialog& dialog, int command, int notification)
{
    // An accelerator's command carries notification 1, the same number as a selection change,
    // so the control id is looked at first.
    if (command == ListBoxControl) {
        if (notification == ListSelectionChanged) {
            dialog.EnableMenuItem(SaveCommand, false);
            if (dialog.ListSelection(ListBoxControl) != -1)
                dialog.EnableMenuItem(SaveCommand, true);
        }
        return;
    }
    if (command != OpenCommand && command != SaveCommand && command != ExitCommand)
        return;
    if (busy_)
        return;
    if (command == ExitCommand) {
        Close(dialog);
        return;
    }
    busy_ = true;
    if (command == OpenCommand)
        Open(dialog);
    else
        Save(dialog);
    busy_ = false;
    if (closeRequested_)
        Close(dialog);
}

void ListWindowTool::OnClose(Dialog& dialog)
{
    if (busy_) {
        closeRequested_ = true;
        return;
    }
    Close(dialog);
}

void ListWindowTool::Close(Dialog& dialog)
{
    Release();
    dialog.End(0);
}

}  // namespace orvkit::ui
