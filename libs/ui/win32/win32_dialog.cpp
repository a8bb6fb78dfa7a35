// The Win32 back end of the dialog layer: the dialog from the program's resources, its menu, the
// accelerator table translated for the modal loop by a message-filter hook, the common dialogs
// and message boxes. Everything belongs to the running dialog: the hook finds it through a
// property of the window that owns the message's window.
#include "ui/dialog.h"

#include <windows.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace orvkit::ui {

namespace {

// Keys under which a window carries a pointer to its own C++ object; the hook and the subclass
// procedure start from a window handle and look the object up with them.
const char* const SessionProperty = "orvkit.ui.session";
const char* const PreviewProperty = "orvkit.ui.preview";

class Win32Dialog final : public Dialog {
public:
    void Attach(HWND window) { window_ = window; }

    std::string ItemText(int control) const override
    {
        HWND item = GetDlgItem(window_, control);
        std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(item)) + 1);
        GetWindowTextA(item, text.data(), static_cast<int>(text.size()));
        return text.data();
    }
    void SetItemText(int control, const std::string& text) override
    {
        SetDlgItemTextA(window_, control, text.c_str());
    }
    bool IsChecked(int button) const override
    {
        return IsDlgButtonChecked(window_, button) == BST_CHECKED;
    }
    void Check(int button, bool checked) override
    {
        CheckDlgButton(window_, button, checked ? BST_CHECKED : BST_UNCHECKED);
    }
    void ListReset(int list) override { SendDlgItemMessageA(window_, list, LB_RESETCONTENT, 0, 0); }
    int ListAdd(int list, const std::string& text) override
    {
        // The result is the row the list box chose, which in a sorted one need not be the last, or
        // a negative LB_ERR or LB_ERRSPACE; ListSetData needs this row.
        return static_cast<int>(SendDlgItemMessageA(window_, list, LB_ADDSTRING, 0,
                                                    reinterpret_cast<LPARAM>(text.c_str())));
    }
    void ListSetData(int list, int item, std::uint32_t data) override
    {
        SendDlgItemMessageA(window_, list, LB_SETITEMDATA, static_cast<WPARAM>(item),
                            static_cast<LPARAM>(data));
    }
    std::uint32_t ListData(int list, int item) const override
    {
        return static_cast<std::uint32_t>(
            SendDlgItemMessageA(window_, list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0));
    }
    int ListSelection(int list) const override
    {
        const LRESULT selection = SendDlgItemMessageA(window_, list, LB_GETCURSEL, 0, 0);
        return selection == LB_ERR ? -1 : static_cast<int>(selection);
    }
    void EnableMenuItem(int command, bool enabled) override
    {
        ::EnableMenuItem(GetMenu(window_), static_cast<UINT>(command),
                         MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    }
    // EndDialog just marks the dialog as finished: the calling handler runs on to its return, and
    // then DialogBoxParamA in RunDialog gives back the result.
    void End(int result) override { EndDialog(window_, result); }

    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override
    {
        // Indexed by the enumerator's value, so the order must follow MessageIcon; the leading 0
        // shows no icon.
        static constexpr UINT iconStyles[] = {0, MB_ICONQUESTION, MB_ICONINFORMATION,
                                              MB_ICONWARNING, MB_ICONERROR};
        MessageBoxA(window_, text.c_str(), caption.c_str(),
                    MB_OK | iconStyles[static_cast<int>(icon)]);
    }

    std::optional<std::string> AskOpenFile(const FileRequest& request) override
    {
        return AskFile(request,
                       OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                           OFN_DONTADDTORECENT,
                       GetOpenFileNameA);
    }
    std::optional<std::string> AskSaveFile(const FileRequest& request) override
    {
        return AskFile(request,
                       OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                           OFN_DONTADDTORECENT,
                       GetSaveFileNameA);
    }

    void* Window() const override { return window_; }
    void* ControlWindow(int control) const override { return GetDlgItem(window_, control); }
    void Repaint(int control) override
    {
        InvalidateRect(GetDlgItem(window_, control), nullptr, FALSE);
    }

private:
    // Fills the structure for both prompts and calls show, the API function for the one wanted. A
    // cancelled prompt and a failed one, such as a path too long for the buffer, both give
    // nullopt.
    std::optional<std::string> AskFile(const FileRequest& request, DWORD flags,
                                       BOOL(WINAPI* show)(LPOPENFILENAMEA))
    {
        // "name\0pattern\0\0"
        std::string filter = request.filterName;
        filter += '\0';
        filter += request.pattern;
        // With the terminator that c_str() adds, this zero forms the double zero that ends the
        // list: "Maps" and "*.map" become Maps, 0, *.map, 0, 0.
        filter += '\0';
        char file[MAX_PATH] = {};
        OPENFILENAMEA dialog = {};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = window_;
        dialog.lpstrFilter = filter.c_str();
        // copy writes no terminator; stopping at 259 of the 260 bytes leaves the last zero of the
        // cleared array in place, so a longer name is cut.
        request.initialName.copy(file, sizeof file - 1);
        dialog.lpstrFile = file;
        dialog.nMaxFile = sizeof file;
        dialog.lpstrTitle = request.title.c_str();
        dialog.lpstrDefExt =
            request.defaultExtension.empty() ? nullptr : request.defaultExtension.c_str();
        dialog.Flags = flags;
        if (!show(&dialog))
            return std::nullopt;
        return std::string(file);
    }

    HWND window_ = nullptr;
};

// What a running dialog owns: its procedure's view of it, the accelerators and the hook that
// translates them, and the original window procedures of its Preview controls.
struct Session {
    // Borrowed from RunDialog's caller, who waits in that call while the dialog runs. The session
    // itself sits on RunDialog's stack, and the windows keep plain pointers to it.
    const DialogLayout& layout;
    DialogProcedure& procedure;
    Win32Dialog dialog;
    HACCEL accelerators = nullptr;
    HHOOK hook = nullptr;
};

// One per Preview control, allocated by SubclassPreviews and deleted by PreviewProc when the
// control's window goes.
struct Preview {
    Session* session;
    int control;
    WNDPROC original;
};

// Translates the accelerators for the main dialog inside the modal loop of every dialog box
// of this thread: the main dialog's own and those of the message boxes, file dialogs and folder
// pickers that it owns.
LRESULT CALLBACK AcceleratorHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code < 0)
        return CallNextHookEx(nullptr, code, wParam, lParam);
    // Code 0 is MSGF_DIALOGBOX; positive codes, such as the one for an open menu, are left alone,
    // so keys there keep their menu meaning.
    if (code > 0)
        return 0;
    MSG* message = reinterpret_cast<MSG*>(lParam);
    if (message->message < 0x0100 || message->message > 0x0109 || !message->hwnd)
        return CallNextHookEx(nullptr, code, wParam, lParam);
    // Follows parents and owners up to the top, so a key typed in the edit field of a file prompt
    // still leads to the main dialog, whose property holds the session.
    HWND owner = GetAncestor(message->hwnd, GA_ROOTOWNER);
    auto* session = owner ? static_cast<Session*>(GetPropA(owner, SessionProperty)) : nullptr;
    // TranslateAcceleratorA has already sent the command to the main dialog when it returns; 1
    // then tells the modal loop to drop the key, which would otherwise also reach the focused
    // control.
    if (session && session->accelerators &&
        TranslateAcceleratorA(owner, session->accelerators, message))
        return 1;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A Preview control is painted by the program; the rest of its messages go to the control.
LRESULT CALLBACK PreviewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* preview = static_cast<Preview*>(GetPropA(window, PreviewProperty));
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        preview->session->procedure.OnPaint(preview->session->dialog, preview->control);
        // No BeginPaint is called here, so the update region is cleared by hand; left dirty, the
        // window would get WM_PAINT without end.
        ValidateRect(window, nullptr);
        return 0;
    case WM_NCDESTROY: {
        // Last message of the window: the original procedure is saved before preview is deleted,
        // since it still has to handle this message.
        const WNDPROC original = preview->original;
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropA(window, PreviewProperty);
        delete preview;
        return CallWindowProcA(original, window, message, wParam, lParam);
    }
    default:
        return CallWindowProcA(preview->original, window, message, wParam, lParam);
    }
}

void SubclassPreviews(Session& session, HWND window)
{
    for (const Control& control : session.layout.controls) {
        HWND item = control.kind == ControlKind::Preview ? GetDlgItem(window, control.id) : nullptr;
        if (!item)
            continue;
        auto* preview = new Preview{&session, control.id, nullptr};
        // Must precede the swap below, because PreviewProc uses the property without a null check.
        SetPropA(item, PreviewProperty, preview);
        preview->original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(item, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PreviewProc)));
    }
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG stores it; earlier messages such as WM_SETFONT arrive without a
    // session, hence the checks below.
    auto* session = reinterpret_cast<Session*>(GetWindowLongPtrA(window, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        session = reinterpret_cast<Session*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        SetPropA(window, SessionProperty, session);
        session->dialog.Attach(window);
        SubclassPreviews(*session, window);
        session->procedure.OnInit(session->dialog);
        return TRUE;
    case WM_SIZE:
        if (!session || session->layout.fillingControl == 0)
            return FALSE;
        // The two halves of lParam are the new client width and height, 0x01E00280 meaning 640 by
        // 480; the control covers all of it from the top left corner.
        SetWindowPos(GetDlgItem(window, session->layout.fillingControl), nullptr, 0, 0,
                     LOWORD(lParam), HIWORD(lParam), SWP_NOZORDER);
        return TRUE;
    case WM_CLOSE:
        if (session)
            session->procedure.OnClose(session->dialog);
        // Reported as handled in either case, so the default procedure does nothing further and
        // the dialog stays open until End is called.
        return TRUE;
    case WM_COMMAND:
        if (session)
            session->procedure.OnCommand(session->dialog, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_NCDESTROY:
        RemovePropA(window, SessionProperty);
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

// Blocks until the dialog has ended and returns the value given to End, or -1 when Windows could
// not create it; OnEnded runs in both cases.
int RunDialog(const DialogLayout& layout, DialogProcedure& procedure)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    Session session{layout, procedure, {}};
    if (layout.acceleratorResource != 0) {
        session.accelerators =
            LoadAcceleratorsA(instance, MAKEINTRESOURCEA(layout.acceleratorResource));
        session.hook =
            SetWindowsHookExA(WH_MSGFILTER, AcceleratorHookProc, nullptr, GetCurrentThreadId());
    }
    const INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(layout.dialogResource),
                                           nullptr, DialogProc, reinterpret_cast<LPARAM>(&session));
    if (session.hook)
        UnhookWindowsHookEx(session.hook);
    procedure.OnEnded();
    return static_cast<int>(result);
}

}  // namespace orvkit::ui
