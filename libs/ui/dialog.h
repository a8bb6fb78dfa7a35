// The dialog layer of the window programs: one portable interface, two back ends.
//
// A window program has one dialog procedure (a DialogProcedure) written against Dialog, and a
// DialogLayout table that mirrors its resources. RunDialog shows the dialog: the Win32 back end
// from the program's resources (dialog, menu, accelerators through a message-filter hook), the
// console back end from the table, reading one user action a line.
//
//   tools/<program>/resource.h   #define of every id (dialog, menu, accelerators, icon,
//                                controls, commands); included by the .rc and by the code
//   tools/<program>/<p>.rc       the resources; tests/ui/resource_layout_test.cpp compares
//                                them with the layout (one row per program there)
//   tools/<program>/CMakeLists   orvkit_add_program(<p> WINDOW SOURCES main.cpp
//                                                   RESOURCES <p>.rc LIBS <p>_core)
//   int WindowProgramMain(const char* commandLine)   (ui/entry.h) is the program's main:
//       build the procedure, ui::RunDialog(Layout(), procedure), return 0.
//
// DialogLayout: dialog, menu and accelerator resource ids (0: none; accelerators also install
//   the hook), caption, menu as pop-ups of items (command 0 is a separator), accelerators
//   (Ctrl+key), controls in template order with their kind, text and WS_GROUP flag (groups
//   make automatic radio buttons exclusive), and the control that fills the client area when
//   a dialog with a sizing frame is resized.
// DialogProcedure: OnInit, OnCommand(command, notification), OnClose (close box, Alt+F4, end of
//   the console's input), OnPaint(control) for a Preview control, OnEnded once the dialog and
//   its windows are gone (release what was bound to them, such as a Direct3D device). A
//   Preview is painted when the window system asks and after Repaint, not continuously.
// Dialog: control texts, button checks, list boxes, menu items, End, a message box (further
//   lines after '\n'), open- and save-file prompts (FileRequest.initialName: the name a save
//   dialog starts with; Enter takes it on the console), the dialog's and a control's native
//   window (HWND on Windows, null on the console), Repaint of a Preview control.
// ListWindow (ui/list_window.h): the frame of a list-window tool: a table of commands run one
//   at a time, Exit and close, selection changes of its list box.
//
// Console back end (ConsoleDialog, reading an injected stream; RunDialog uses std::cin, which
// the library's folder chooser reads too): actions are a menu item's text without '&', dots and
// shortcut ("open .manifest", or its first word when that is unique), "ctrl+X", "click ID"
// (a radio button is checked and the others of its group unchecked first), "type ID TEXT"
// (printed as "text ID: TEXT" when the text changes), "select N" and "double-click N" in the
// first list box, "enter", "escape", "close", "help"; "click" and "type" name a control of the
// layout. It prints "dialog CAPTION" and a line on "help", changed lists, texts set by the
// program, message boxes ("message [CAPTION] TEXT", further lines indented) and prompts with
// the answers read. The open prompt takes only an existing file and asks again otherwise; the
// end of the input cancels a prompt.
#ifndef ORVKIT_UI_DIALOG_H
#define ORVKIT_UI_DIALOG_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvkit::ui {

inline constexpr int CommandOk = 1;      // Enter
inline constexpr int CommandCancel = 2;  // Escape
// The notifications a list box sends.
inline constexpr int ListSelectionChanged = 1;
inline constexpr int ListDoubleClicked = 2;

enum class MessageIcon { None, Question, Information, Warning, Error };

// What an open- or save-file dialog offers.
struct FileRequest {
    std::string filterName;        // "Streams (*.manifest)"
    std::string pattern;           // "*.manifest"
    std::string title;             // "Open Stream"
    std::string defaultExtension;  // ".manifest"; empty for none
    std::string initialName = {};  // the file name the dialog starts with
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

    // A message box with an OK button only; a text may hold further lines after '\n'.
    virtual void ShowMessage(const std::string& text, const std::string& caption,
                             MessageIcon icon) = 0;
    // The chosen path; nothing when the choice was cancelled.
    virtual std::optional<std::string> AskOpenFile(const FileRequest& request) = 0;
    virtual std::optional<std::string> AskSaveFile(const FileRequest& request) = 0;

    // The dialog's native window (owner of the dialogs this one opens, such as the library's
    // folder chooser), and a control's; null on the console.
    virtual void* Window() const = 0;
    virtual void* ControlWindow(int control) const = 0;
    // Has a Preview control painted again: through OnPaint once the window system asks for it
    // (Win32), at once (console).
    virtual void Repaint(int control) = 0;
};

// A program's dialog procedure: what happens on each user action.
class DialogProcedure {
public:
    virtual ~DialogProcedure() = default;
    virtual void OnInit(Dialog& dialog) = 0;
    virtual void OnCommand(Dialog& dialog, int command, int notification) = 0;
    virtual void OnClose(Dialog& dialog) = 0;
    // A Preview control needs painting. On Win32 the control's window is the program's to draw
    // into (its native window from ControlWindow); the console program prints what it shows.
    virtual void OnPaint(Dialog&, int /*control*/) {}
    // The dialog has ended and its windows are gone.
    virtual void OnEnded() {}
};

// The resources of a dialog, as the console back end stands in for them and as the resource
// check compares them with the program's resource script.
struct MenuItem {
    int command;       // 0: a separator
    std::string text;  // "&Open .Manifest...\tCtrl+O"
};
inline const MenuItem MenuSeparator{0, ""};

struct Popup {
    std::string text;  // "&File"
    std::vector<MenuItem> items;
};

struct Accelerator {
    char key;  // an upper-case letter or digit, with Control
    int command;
};

enum class ControlKind {
    Label,        // static text
    Edit,         // edit box
    Button,       // push button
    RadioButton,  // automatic radio button
    ListBox,
    Preview,  // owner-drawn static that the program paints (OnPaint)
};

struct Control {
    int id;
    ControlKind kind;
    std::string text = {};
    bool startsGroup = false;  // WS_GROUP: starts a group of controls that ends at the next
};

struct DialogLayout {
    int dialogResource = 101;
    int menuResource = 0;         // 0: no menu
    int acceleratorResource = 0;  // 0: none, and no message-filter hook
    std::string caption;
    std::vector<Popup> menu;
    std::vector<Accelerator> accelerators;
    std::vector<Control> controls;  // in template order
    int fillingControl = 0;         // 0: none; else kept filling the client area on resize
};

// Shows the dialog modally and returns its result once it has ended and OnEnded has run.
int RunDialog(const DialogLayout& layout, DialogProcedure& procedure);

}  // namespace orvkit::ui

#endif
