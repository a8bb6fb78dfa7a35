// The portable dialog interface of the window programs. Each program has one dialog procedure
// written against it; a Win32 back end shows the real dialog from the program's resources, and
// a console back end stands in for the window system elsewhere.
#ifndef ORVKIT_UI_DIALOG_H
#define ORVKIT_UI_DIALOG_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvkit::ui {

inline constexpr int CommandOk = 1;      // Enter
inline constexpr int CommandCancel = 2;  // Escape
// The notification a list box sends when its selection changes.
inline constexpr int ListSelectionChanged = 1;

enum class MessageIcon { None, Question, Information, Warning, Error };

// What an open- or save-file dialog offers.
struct FileRequest {
    std::string filterName;        // "Streams (*.manifest)"
    std::string pattern;           // "*.manifest"
    std::string title;             // "Open Stream"
    std::string defaultExtension;  // ".manifest"
};

// The controls of a shown dialog, addressed by their ids.
class Dialog {
public:
    virtual ~Dialog() = default;

    virtual std::string ItemText(int control) const = 0;
    virtual void SetItemText(int control, const std::string& text) = 0;
    virtual bool IsChecked(int button) const = 0;
    virtual void Check(int button, bool checked) = 0;

    virtual void ListReset(int list) = 0;
    // Adds an item at the end and gives its position.
    virtual int ListAdd(int list, const std::string& text) = 0;
    virtual void ListSetData(int list, int item, std::uint32_t data) = 0;
    virtual std::uint32_t ListData(int list, int item) const = 0;
    // The selected item, or -1.
    virtual int ListSelection(int list) const = 0;

    virtual void EnableMenuItem(int command, bool enabled) = 0;
    virtual void End(int result) = 0;

    // A message box with an OK button only.
    virtual void ShowMessage(const std::string& text, const std::string& caption,
                             MessageIcon icon) = 0;
    // The chosen path; nothing when the choice was cancelled.
    virtual std::optional<std::string> AskOpenFile(const FileRequest& request) = 0;
    virtual std::optional<std::string> AskSaveFile(const FileRequest& request) = 0;
    // The window that owns the dialogs this one opens (for the library's folder chooser).
    virtual void* Window() const = 0;
};

// A program's dialog procedure: what happens on each user action.
class DialogProcedure {
public:
    virtual ~DialogProcedure() = default;
    virtual void OnInit(Dialog& dialog) = 0;
    virtual void OnCommand(Dialog& dialog, int command, int notification) = 0;
    virtual void OnClose(Dialog& dialog) = 0;
};

// The parts of the dialog's resources that the console back end needs to stand in for them:
// the caption, the menu items (with their resource texts) and the accelerators. The Win32 back
// end shows the resources themselves.
struct MenuItem {
    int command;
    std::string text;  // "&Open .Manifest...\tCtrl+O"
};

struct Accelerator {
    char key;  // with Control
    int command;
};

struct DialogLayout {
    int dialogResource = 101;
    int acceleratorResource = 0;  // 0: none, and no message-filter hook
    std::string caption;
    std::vector<MenuItem> menu;
    std::vector<Accelerator> accelerators;
    std::vector<int> listBoxes;
};

// Shows the dialog modally and returns its result once it has ended.
int RunDialog(const DialogLayout& layout, DialogProcedure& procedure);

}  // namespace orvkit::ui

#endif
