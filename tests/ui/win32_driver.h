// What the Win32 dialog tests share: a driver thread answers the dialogs as a user would, with
// keys typed into the window that has the focus and waits with a deadline.
#ifndef ORVKIT_TESTS_UI_WIN32_DRIVER_H
#define ORVKIT_TESTS_UI_WIN32_DRIVER_H

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace orvkit::ui {

inline bool WaitFor(const std::function<bool()>& ready,
                    std::chrono::seconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Sleep(50);
    }
    return true;
}

// Ctrl and a letter, as keyboard input to the window that has the focus.
inline void PressControlAnd(HWND window, char key)
{
    SetForegroundWindow(window);
    SetFocus(window);
    INPUT keys[4] = {};
    const WORD codes[4] = {VK_CONTROL, static_cast<WORD>(key), static_cast<WORD>(key), VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = codes[i];
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, keys, sizeof(INPUT));
}

// Presses Ctrl and the key until the window it should bring up is there. Without a window
// manager the display may not hand the focus over at once, and a key sent before it is lost.
inline HWND PressUntilShown(HWND window, char key, const char* title)
{
    HWND shown = nullptr;
    for (int attempt = 0; attempt < 8 && !shown; ++attempt) {
        PressControlAnd(window, key);
        WaitFor([&] { return (shown = FindWindowA(nullptr, title)) != nullptr; },
                std::chrono::seconds(3));
    }
    return shown;
}

struct DialogSearch {
    std::vector<HWND> known;
    HWND found = nullptr;
};

inline BOOL CALLBACK CheckWindow(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<DialogSearch*>(data);
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    if (IsWindowVisible(window) && std::string(name) == "#32770" &&
        std::find(search->known.begin(), search->known.end(), window) == search->known.end()) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The visible dialog box of the thread other than the given ones.
inline HWND OtherDialog(DWORD thread, std::initializer_list<HWND> known)
{
    DialogSearch search{known, nullptr};
    EnumThreadWindows(thread, CheckWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline bool DisplayAvailable()
{
    HWND probe = CreateWindowA("STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!probe)
        return false;
    DestroyWindow(probe);
    return true;
}

}  // namespace orvkit::ui

#endif
