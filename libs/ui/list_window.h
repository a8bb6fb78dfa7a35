// The shell of the list-window tools: one modal dialog with a list box and a File menu whose
// Open, Save and Exit commands arrive as commands, by menu or accelerator.
#ifndef ORVKIT_UI_LIST_WINDOW_H
#define ORVKIT_UI_LIST_WINDOW_H

#include "ui/dialog.h"

#include <string>

namespace orvkit::ui {

inline constexpr int ListBoxControl = 1001;
inline constexpr int OpenCommand = 40009;
inline constexpr int ExitCommand = 40010;
inline constexpr int SaveCommand = 40011;
inline constexpr int ListWindowDialog = 101;
inline constexpr int ListWindowMenu = 104;
inline constexpr int ListWindowAccelerators = 104;

// The layout of a list-window tool: its caption and the text of its save item; Open and Exit
// and the two accelerators are the same for every tool.
DialogLayout ListWindowLayout(const std::string& caption, const std::string& saveText);

// The dialog frame. A command runs to its end before another can start: while one waits in a
// message box or a file or folder prompt, further commands are refused and a close request is
// held until it has finished.
class ListWindowTool : public DialogProcedure {
public:
    void OnInit(Dialog& dialog) override;
    void OnCommand(Dialog& dialog, int command, int notification) override;
    void OnClose(Dialog& dialog) override;

protected:
    virtual void Open(Dialog& dialog) = 0;
    virtual void Save(Dialog& dialog) = 0;
    // Releases what the tool holds open; runs when the dialog closes.
    virtual void Release() = 0;

private:
    void Close(Dialog& dialog);

    bool busy_ = false;
    bool closeRequested_ = false;
};

}  // namespace orvkit::ui

#endif
