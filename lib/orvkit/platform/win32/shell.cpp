// The shell's side of the library: special folders, path joining, the message box and the
// folder browser with its callback, which enlarges the window and refuses links.
#include "platform/shell.h"

#include "browser_layout.h"

#include <windows.h>
#include <shlobj.h>
#include <shlwapi.h>

namespace orvkit::os {

namespace {

LayoutRect FromRect(const RECT& rect)
{
    LayoutRect layout;
    layout.Set(rect.left, rect.top, rect.right, rect.bottom);
    return layout;
}

// Both corners of a screen rectangle in the window's client coordinates.
void RectToClient(HWND window, LayoutRect& rect)
{
    POINT topLeft = {rect.left, rect.top};
    POINT bottomRight = {rect.right, rect.bottom};
    ScreenToClient(window, &topLeft);
    ScreenToClient(window, &bottomRight);
    rect.Set(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

void MoveWindowToRect(HWND window, const LayoutRect& rect, BOOL repaint)
{
    MoveWindow(window, rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

void ArrangeBrowser(HWND dialog)
{
    // The search by class name covers direct children only. Without a tree the function leaves
    // before anything has moved, so the dialog keeps its own layout.
    HWND tree = FindWindowExA(dialog, nullptr, "SysTreeView32", nullptr);
    if (!tree)
        return;
    RECT window;
    GetWindowRect(dialog, &window);
    MoveWindowToRect(dialog, EnlargedBrowser(FromRect(window)), TRUE);

    // Read after the dialog has grown, so the layout is computed for the enlarged client area and
    // not for the old one.
    RECT client;
    GetClientRect(dialog, &client);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    HWND ok = GetDlgItem(dialog, IDOK);
    LayoutRect cancelNow;
    if (cancel) {
        RECT rect;
        GetWindowRect(cancel, &rect);
        cancelNow = FromRect(rect);
        // GetWindowRect answers in screen coordinates, but MoveWindow places a child relative to
        // its parent's client area, so the layout needs client coordinates.
        RectToClient(dialog, cancelNow);
    }
    BrowserLayout layout =
        ComputeBrowserLayout(client.right - client.left, client.bottom - client.top, cancelNow);
    if (cancel)
        MoveWindowToRect(cancel, layout.cancel, FALSE);
    if (ok)
        MoveWindowToRect(ok, layout.ok, FALSE);
    MoveWindowToRect(tree, layout.tree, FALSE);
}

// OK stays as the browser set it only for an existing file-system folder that is no link.
void CheckSelection(HWND dialog, LPCITEMIDLIST item)
{
    char path[MAX_PATH] = {};
    // Items outside the file system, such as virtual folders, have no path and fail here; path is
    // then not tested.
    bool usable = SHGetPathFromIDListA(item, path) && PathFileExistsA(path);
    if (usable) {
        SHFILEINFOA info = {};
        // With SHGFI_PIDL the first argument is an item list, not a path, hence the cast. If the
        // query itself fails, the item stays usable.
        if (SHGetFileInfoA(reinterpret_cast<LPCSTR>(item), 0, &info, sizeof info,
                           SHGFI_PIDL | SHGFI_ATTRIBUTES) &&
            (info.dwAttributes & SFGAO_LINK))
            usable = false;
    }
    if (!usable)
        SendMessageA(dialog, BFFM_ENABLEOK, 0, FALSE);
}

int CALLBACK FolderDialogCallback(HWND dialog, UINT message, LPARAM parameter, LPARAM data)
{
    if (message == BFFM_INITIALIZED) {
        SetWindowLongA(dialog, GWL_STYLE, GetWindowLongA(dialog, GWL_STYLE) & ~DS_CONTEXTHELP);
        SetWindowLongA(dialog, GWL_EXSTYLE,
                       GetWindowLongA(dialog, GWL_EXSTYLE) & ~WS_EX_CONTEXTHELP);
        // TRUE marks data as a path rather than an item list; it is the start text that
        // BrowseForFolder put into lParam.
        SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, data);
        ArrangeBrowser(dialog);
    } else if (message == BFFM_SELCHANGED) {
        CheckSelection(dialog, reinterpret_cast<LPCITEMIDLIST>(parameter));
    }
    return 0;
}

}  // namespace

bool GetSpecialFolder(SpecialFolder which, std::string& path)
{
    char buffer[MAX_PATH] = {};
    // Every value other than ApplicationData selects the personal documents folder. On failure
    // path keeps what it held.
    int folder = which == SpecialFolder::ApplicationData ? CSIDL_APPDATA : CSIDL_PERSONAL;
    if (!SHGetSpecialFolderPathA(nullptr, buffer, folder, FALSE))
        return false;
    path = buffer;
    return true;
}

bool CombinePath(const std::string& folder, const std::string& name, std::string& joined)
{
    char buffer[MAX_PATH] = {};
    if (!PathCombineA(buffer, folder.c_str(), name.c_str()))
        return false;
    joined = buffer;
    return true;
}

void ShowQuestion(const char* text, const char* caption)
{
    MessageBoxA(nullptr, text, caption, MB_ICONQUESTION | MB_OK);
}

std::string CurrentDirectory(size_t maxLength)
{
    std::string path(maxLength + 1, '\0');
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(path.size()), path.data());
    // A buffer that is too small makes the call return the size it needs, zero included, which is
    // above maxLength. Failure and a too long directory both give an empty string.
    if (length == 0 || length > maxLength)
        return std::string();
    path.resize(length);
    return path;
}

std::string CutWithoutSplitting(const std::string& text, size_t maxLength)
{
    if (text.size() <= maxLength)
        return text;
    size_t end = 0;
    while (end < text.size()) {
        // Steps by whole characters of the system's ANSI code page. With maxLength 5, four single
        // bytes and then a two-byte character, next becomes 6, so the cut falls at 4 and no lead
        // byte is left alone.
        size_t next = end + (IsDBCSLeadByte(static_cast<BYTE>(text[end])) ? 2 : 1);
        if (next > maxLength)
            break;
        end = next;
    }
    return text.substr(0, end);
}

bool BrowseForFolder(void* owner, const std::string& start, std::string& chosen)
{
    char displayName[MAX_PATH] = {};
    BROWSEINFOA info = {};
    info.hwndOwner = static_cast<HWND>(owner);
    info.pszDisplayName = displayName;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = FolderDialogCallback;
    // The callback gets this pointer as its data. The dialog is modal, so start outlives every use
    // of it.
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (!item)
        return false;
    char path[MAX_PATH] = {};
    bool found = SHGetPathFromIDListA(item, path) != FALSE;
    // The item list belongs to the caller and must go back to the shell's allocator, after the
    // path has been read from it.
    IMalloc* allocator = nullptr;
    if (SUCCEEDED(SHGetMalloc(&allocator))) {
        allocator->Free(item);
        allocator->Release();
    }
    if (found)
        chosen = path;
    return found;
}

}  // namespace orvkit::os
