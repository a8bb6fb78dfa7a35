// soundgrab's dialog procedure in the real Win32 back end: the dialog from its resources, its
// menu, Ctrl+O and Ctrl+S typed as keys and translated by the message-filter hook, the open-file
// dialog, the prompt and the folder picker, answered by a driver thread as a user would.
#include "fixtures.h"
#include "resource.h"
#include "soundgrab_dialog.h"
#include "ui/win32_driver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace orvkit::tools {
namespace {

using ui::DisplayAvailable;
using ui::OtherDialog;
using ui::PressUntilShown;
using ui::WaitFor;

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
        if (!WaitFor([&] {
                return (main = FindWindowA(nullptr, "Sound Grabber")) && IsWindowVisible(main);
            }))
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
