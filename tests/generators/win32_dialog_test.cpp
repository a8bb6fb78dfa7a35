// missionforge's dialog procedure in the real Win32 back end, from its resources: the styles the
// dialog manager works with, the radio groups, the mission list, Enter and Escape, a generation,
// and the close box. A driver thread plays the user.
#include "generator_fixture.h"
#include "missionforge_dialog.h"
#include "resource.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace orvkit::tools {
namespace {

// Polls every 50 ms for up to 20 seconds. The condition is tried before the clock is looked at, so
// one that comes true during the last sleep still counts.
bool WaitFor(const std::function<bool()>& ready)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Sleep(50);
    }
    return true;
}

bool DisplayAvailable()
{
    HWND probe = CreateWindowA("STATIC", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!probe)
        return false;
    DestroyWindow(probe);
    return true;
}

// Filled by the driver thread and read by the test after join, so it needs no lock. The flags
// start at the value the test rejects, so a step that was skipped fails.
struct Observed {
    LONG listStyle = 0, radioStyle = 0, generateStyle = 0;
    bool vyrnAfterLeft = false, leftAfterRight = true;
    LRESULT listCount = 0;
    char firstLine[64] = {};
    bool openAfterKeys = false;
};

TEST_F(GeneratorTest, MissionForgeGeneratesThroughTheWin32Dialog)
{
    if (!DisplayAvailable())
        GTEST_SKIP() << "no display";
    const std::string folder = Out().string();
    Observed seen;
    // Started before RunDialog, which holds the test's thread until the dialog closes.
    std::thread driver([&] {
        // Ends the whole process, because without the driver nobody would close the dialog and the
        // test would wait in RunDialog for good.
        auto fail = [](const char* what) {
            std::fprintf(stderr, "driver: %s\n", what);
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 1);
        };
        HWND main = nullptr;
        // The dialog's window exists before its controls do: wait until it shows, complete.
        if (!WaitFor([&] {
                main = FindWindowA(nullptr, "Mission Forge");
                return main && IsWindowVisible(main) && GetDlgItem(main, IDC_MISSIONS);
            }))
            return fail("no dialog");
        seen.listStyle = GetWindowLongA(GetDlgItem(main, IDC_MISSIONS), GWL_STYLE);
        seen.radioStyle = GetWindowLongA(GetDlgItem(main, IDC_KAVOR), GWL_STYLE);
        seen.generateStyle = GetWindowLongA(GetDlgItem(main, IDC_GENERATE), GWL_STYLE);
        // Sent, not posted: the call returns after the dialog has handled the click, so the state
        // can be read on the next line.
        const auto click = [&](int id) { SendDlgItemMessageA(main, id, BM_CLICK, 0, 0); };
        click(IDC_VYRN);
        // Left belongs to another group than Vyrn and must leave it checked; Right belongs to
        // Left's group and must clear it.
        click(IDC_LEFT);
        seen.vyrnAfterLeft = IsDlgButtonChecked(main, IDC_VYRN) == BST_CHECKED;
        click(IDC_RIGHT);
        seen.leftAfterRight = IsDlgButtonChecked(main, IDC_LEFT) == BST_CHECKED;
        SetDlgItemTextA(main, IDC_FOLDER, folder.c_str());
        SetDlgItemTextA(main, IDC_NUMBER, "3");
        SetDlgItemTextA(main, IDC_MISSION_X, "100");
        SetDlgItemTextA(main, IDC_MISSION_Y, "50");
        SetDlgItemTextA(main, IDC_MISSION_FRAME, "2");
        SetDlgItemTextA(main, IDC_MISSION_RATIO, "0.5");
        SetDlgItemTextA(main, IDC_MISSION_DEPTH, "5");
        click(IDC_ADD_MISSION);
        click(IDC_ADD_MISSION);
        seen.listCount = SendDlgItemMessageA(main, IDC_MISSIONS, LB_GETCOUNT, 0, 0);
        SendDlgItemMessageA(main, IDC_MISSIONS, LB_GETTEXT, 0,
                            reinterpret_cast<LPARAM>(seen.firstLine));
        // The commands the dialog manager sends for Enter and Escape; the dialog must survive
        // both.
        SendMessageA(main, WM_COMMAND, IDOK, 0);
        SendMessageA(main, WM_COMMAND, IDCANCEL, 0);
        seen.openAfterKeys = IsWindow(main) && IsWindowVisible(main);
        click(IDC_GENERATE);
        // Posted, so the driver can end without waiting for the dialog to close. The click before
        // it was sent, so its handling is over by then.
        PostMessageA(main, WM_CLOSE, 0, 0);
    });
    TowDlgProc procedure;
    const int result = ui::RunDialog(MissionForgeLayout(), procedure);
    driver.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen.listStyle & LBS_SORT, 0);
    EXPECT_NE(seen.listStyle & LBS_NOTIFY, 0);
    EXPECT_EQ(seen.radioStyle & WS_TABSTOP, 0);
    // Button types are numbers in the low bits, not flags, so they are compared under the mask;
    // BS_PUSHBUTTON is 0 and could not be found by testing a bit.
    EXPECT_EQ(seen.radioStyle & BS_TYPEMASK, BS_AUTORADIOBUTTON);
    EXPECT_EQ(seen.generateStyle & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_TRUE(seen.vyrnAfterLeft);
    EXPECT_FALSE(seen.leftAfterRight);
    EXPECT_EQ(seen.listCount, 2);
    EXPECT_STREQ(seen.firstLine, "RightCenter 100.000000 50.000000");
    EXPECT_TRUE(seen.openAfterKeys);

    const TowMission mission{"RightCenter", 100.0f, 50.0f, 0.5f, 2, 5};
    const std::filesystem::path expected = folder_.path() / "expected";
    // The same mission twice, as it was added twice in the dialog, generated directly into a
    // folder of its own. The dialog's Vyrn button has to give the side name Alien for the files to
    // match.
    ASSERT_EQ(GenerateTowUi(3, "Alien", expected.string(), std::vector{mission, mission}).outcome,
              Outcome::Written);
    for (const char* name : {"TowAlien_3.qel", "TowAlien_3.const", "TowAlien_3.dat",
                             "TowAlien_3.xml", "TowAlien_3_geometry/9.ru"})
        EXPECT_EQ(converters_test::ReadFile(Out() / name),
                  converters_test::ReadFile(expected / name))
            << name;
}

}  // namespace
}  // namespace orvkit::tools
