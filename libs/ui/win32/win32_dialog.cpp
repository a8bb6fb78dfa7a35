// The Win32 back end of the dialog layer: the dialog from the program's resources, its menu, the
// accelerator table translated for the modal loop by a message-filter hook, the common dialogs
// and message boxes.
#include "ui/dialog.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

namespace orvkit::ui {

namespace {

// The hook has no way to carry data, so the main dialog and its accelerators are process
// state, used by the one thread that shows the dialog.
HWND dialogWindow = nullptr;
HACCEL acceleratorTable = nullptr;
HHOOK hookHandle = nullptr;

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
    void End(int result) override { EndDialog(window_, result); }

    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override
    {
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

private:
    std::optional<std::string> AskFile(const FileRequest& request, DWORD flags,
                                       BOOL(WINAPI* show)(LPOPENFILENAMEA))
    {
        // "name\0pattern\0\0"
        std::string filter = request.filterName;
        filter += '\0';
        filter += request.pattern;
        filter += '\0';
        char file[MAX_PATH] = {};
        OPENFILENAMEA dialog = {};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = window_;
        dialog.lpstrFilter = filter.c_str();
        dialog.lpstrFile = file;
        dialog.nMaxFile = sizeof file;
        dialog.lpstrTitle = request.title.c_str();
        dialog.lpstrDefExt = request.defaultExtension.c_str();
        dialog.Flags = flags;
        if (!show(&dialog))
            return std::nullopt;
        return std::string(file);
    }

    HWND window_ = nullptr;
};

struct Session {
    DialogProcedure* procedure;
    Win32Dialog dialog;
};

// Translates the accelerators for the main dialog inside the modal loop of every dialog box
// of this thread.
LRESULT CALLBACK AcceleratorHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code < 0)
        return CallNextHookEx(hookHandle, code, wParam, lParam);
    if (code > 0)
        return 0;
    MSG* message = reinterpret_cast<MSG*>(lParam);
    if (message->message >= 0x0100 && message->message <= 0x0109 &&
        TranslateAcceleratorA(dialogWindow, acceleratorTable, message))
        return 1;
    return CallNextHookEx(hookHandle, code, wParam, lParam);
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* session = reinterpret_cast<Session*>(GetWindowLongPtrA(window, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        session = reinterpret_cast<Session*>(lParam);
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        session->dialog.Attach(window);
        dialogWindow = window;
        session->procedure->OnInit(session->dialog);
        return TRUE;
    case WM_CLOSE:
        if (session)
            session->procedure->OnClose(session->dialog);
        return TRUE;
    case WM_COMMAND:
        if (session)
            session->procedure->OnCommand(session->dialog, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int RunDialog(const DialogLayout& layout, DialogProcedure& procedure)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (layout.acceleratorResource != 0) {
        acceleratorTable =
            LoadAcceleratorsA(instance, MAKEINTRESOURCEA(layout.acceleratorResource));
        hookHandle =
            SetWindowsHookExA(WH_MSGFILTER, AcceleratorHookProc, nullptr, GetCurrentThreadId());
    }
    Session session{&procedure, {}};
    const INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(layout.dialogResource),
                                           nullptr, DialogProc, reinterpret_cast<LPARAM>(&session));
    if (hookHandle)
        UnhookWindowsHookEx(hookHandle);
    hookHandle = nullptr;
    dialogWindow = nullptr;
    return static_cast<int>(result);
}

}  // namespace orvkit::ui
