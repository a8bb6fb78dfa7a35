// soundgrab's dialog procedure in the real Win32 back end: the dialog from its resources, its
// menu, Ctrl+O and Ctrl+S typed as keys and translated by the message-filter hook, the open-file
// dialog, the prompt and the folder picker, answered by a driver thread as a user would.
#include "fixtures.h"
#include "resource.h"
#include "soundgrab_dialog.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace orvkit::tools {
namespace {

bool WaitFor(const std::function<bool()>& ready,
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
void PressControlAnd(HWND window, char key)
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
HWND PressUntilShown(HWND window, char key, const char* title)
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

BOOL CALLBACK CheckWindow(HWND window, LPARAM data)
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
HWND OtherDialog(DWORD thread, std::initializer_list<HWND> known)
{
    DialogSearch search{known, nullptr};
    EnumThreadWindows(thread, CheckWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool DisplayAvailable()
{
    HWND probe = CreateWindowA("STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!probe)
        return false;
    DestroyWindow(probe);
    return true;
}

TEST(Win32Dialog, OpensAndSavesThroughMenuKeysAndCommonDialogs)
{
    if (!DisplayAvailable())
        GTEST_SKIP() << "no display";
    orvtest::TempFolder temp;
    orvtest::AudioStream().Write(temp.path() / "sounds");
    std::filesystem::create_directories(temp.path() / "out");
    const std::string manifest = temp / "sounds.manifest";
    const std::string out = temp / "out";

    std::string saveText;
    UINT stateWithSelection = 0;
    std::thread driver([&] {
        // A dialog left waiting would hold the test forever: a failure ends the process.
        auto fail = [](const char* what) {
            std::fprintf(stderr, "driver: %s\n", what);
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 1);
        };
        HWND main = nullptr;
        if (!WaitFor([&] { return (main = FindWindowA(nullptr, "Sound Grabber")) != nullptr; }))
            return fail("no main dialog");
        const DWORD thread = GetWindowThreadProcessId(main, nullptr);
        // Shares the dialog thread's input state, so that the keys go to its focus window.
        AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
        char text[64] = {};
        GetMenuStringA(GetMenu(main), IDM_SAVE, text, sizeof text, MF_BYCOMMAND);
        saveText = text;
        HWND list = GetDlgItem(main, IDC_ASSET_LIST);

        HWND open = PressUntilShown(list, 'O', "Open Stream");
        if (!open)
            return fail("Ctrl+O showed no open-file dialog");
        SetDlgItemTextA(open, 0x47C, manifest.c_str());  // the file name box
        SetDlgItemTextA(open, 0x480, manifest.c_str());
        PostMessageA(open, WM_COMMAND, IDOK, 0);
        if (!WaitFor([&] { return SendMessageA(list, LB_GETCOUNT, 0, 0) == 2; }))
            return fail("the stream was not listed");

        SendMessageA(list, LB_SETCURSEL, 0, 0);
        SendMessageA(main, WM_COMMAND, MAKEWPARAM(IDC_ASSET_LIST, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        stateWithSelection = GetMenuState(GetMenu(main), IDM_SAVE, MF_BYCOMMAND);
        // The folder picker starts in the current directory.
        SetCurrentDirectoryA(out.c_str());
        HWND prompt = PressUntilShown(list, 'S', "Select Location");
        if (!prompt)
            return fail("Ctrl+S showed no prompt");
        PostMessageA(prompt, WM_COMMAND, IDOK, 0);
        HWND picker = nullptr;
        if (!WaitFor([&] {
                picker = OtherDialog(thread, {main, prompt});
                return picker && !IsWindow(prompt);
            }))
            return fail("no folder picker after the prompt");
        Sleep(300);  // the picker selects its start folder once it is shown
        PostMessageA(picker, WM_COMMAND, IDOK, 0);
        if (!WaitFor(
                [&] { return std::filesystem::exists(std::filesystem::path(out) / "boom.txt"); }))
            fail("Save wrote no listing");
        PostMessageA(main, WM_CLOSE, 0, 0);
    });
    SoundGrabDialogProc procedure;
    const int result = ui::RunDialog(SoundGrabLayout(), procedure);
    driver.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(saveText, "&Save audio\tCtrl+S");
    EXPECT_EQ(stateWithSelection & MF_GRAYED, 0u);
    const std::filesystem::path saved(out);
    EXPECT_EQ(orvtest::ReadText(saved / "boom.txt"), "Sound:boom\r\n166b084d.1.asset\r\n");
    EXPECT_EQ(orvtest::ReadFile(saved / "166b084d.1.asset"),
              orvtest::ExpectedLooseFile({.typeId = 0x166B084D,
                                          .instanceId = 1,
                                          .typeHash = 0xA372B6C3,
                                          .name = "Sound:boom",
                                          .data = orvtest::FromText("boom-header")}));
    EXPECT_EQ(orvtest::ReadFile(saved / "166b084d.a372b6c3.00000001.00000000.cdata"),
              orvtest::BoomSideFile);
}

}  // namespace
}  // namespace orvkit::tools
