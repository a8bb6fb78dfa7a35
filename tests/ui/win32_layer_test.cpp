// The Win32 back end on a dialog of its own, driven by a thread as a user would: an accelerator
// translated by the dialog's hook, the list that fills the client area of a resized dialog, a
// preview painted by the procedure, and the end hook once the windows are gone.
#include "layer_resource.h"
#include "ui/dialog.h"
#include "ui/win32_driver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace orvkit::ui {
namespace {

// IDM_LAYER_REPAINT has no menu item or accelerator here; the driver sends that command straight
// to the window. The filling control is the list, so the test compares the list's size with the
// client area's.
const DialogLayout Layout{
    .dialogResource = IDD_LAYER,
    .menuResource = IDR_LAYER_MENU,
    .acceleratorResource = IDR_LAYER_ACCELERATORS,
    .caption = "Layer Test",
    .menu = {{"&Edit", {{IDM_LAYER_EXTRACT, "&Extract...\tCtrl-E"}}}},
    .accelerators = {{'E', IDM_LAYER_EXTRACT}},
    .controls = {{IDC_LAYER_LIST, ControlKind::ListBox}, {IDC_LAYER_PREVIEW, ControlKind::Preview}},
    .fillingControl = IDC_LAYER_LIST,
};

class Procedure final : public DialogProcedure {
public:
    std::vector<std::string> events;
    // The driver thread polls paints and extracted while the dialog is running, so both are
    // atomic. The other members are read by the test body only after RunDialog has returned.
    std::atomic<int> paints{0};
    std::atomic<bool> extracted{false};
    HWND window = nullptr;
    HWND preview = nullptr;
    HWND previewFound = nullptr;
    bool windowGoneAtEnd = false;

    void OnInit(Dialog& dialog) override
    {
        window = static_cast<HWND>(dialog.Window());
        preview = static_cast<HWND>(dialog.ControlWindow(IDC_LAYER_PREVIEW));
        // Asks Windows for the same control by id, so that the test can compare the layer's handle
        // with an independent answer.
        previewFound = GetDlgItem(window, IDC_LAYER_PREVIEW);
    }
    void OnCommand(Dialog& dialog, int command, int) override
    {
        if (command == IDM_LAYER_EXTRACT) {
            events.push_back("extract");
            extracted = true;
        } else if (command == IDM_LAYER_REPAINT) {
            dialog.Repaint(IDC_LAYER_PREVIEW);
        }
    }
    void OnClose(Dialog& dialog) override { dialog.End(7); }
    void OnPaint(Dialog&, int control) override
    {
        if (control == IDC_LAYER_PREVIEW)
            ++paints;
    }
    void OnEnded() override
    {
        events.push_back("ended");
        // Asked inside the hook itself: a check after RunDialog has returned could not show that
        // the window was already gone when the hook ran.
        windowGoneAtEnd = !IsWindow(window);
    }
};

TEST(Win32Layer, AcceleratorFillingListPreviewAndEnd)
{
    if (!DisplayAvailable())
        GTEST_SKIP() << "no display";
    Procedure procedure;
    RECT client{}, list{};
    int paintsBeforeRepaint = 0, paintsAfterRepaint = 0;
    // RunDialog keeps this thread busy until the dialog ends, so the user's part needs a thread of
    // its own.
    std::thread driver([&] {
        // Ends the whole process, because a driver that merely returned would leave the dialog
        // open and RunDialog waiting for good.
        auto fail = [](const char* what) {
            std::fprintf(stderr, "driver: %s\n", what);
            std::fflush(stderr);
            TerminateProcess(GetCurrentProcess(), 1);
        };
        HWND main = nullptr;
        if (!WaitFor([&] {
                return (main = FindWindowA(nullptr, "Layer Test")) && IsWindowVisible(main);
            }))
            return fail("no dialog");
        // SetFocus works only on windows of the calling thread's input queue, so the driver joins
        // the dialog's queue before it presses keys.
        AttachThreadInput(GetCurrentThreadId(), GetWindowThreadProcessId(main, nullptr), TRUE);

        // SWP_NOMOVE makes the two zeros meaningless; 640 by 480 is the outer size, frame and menu
        // included, so the client area comes out smaller.
        SetWindowPos(main, nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_NOMOVE);
        GetClientRect(main, &client);
        GetWindowRect(GetDlgItem(main, IDC_LAYER_LIST), &list);

        if (!WaitFor([&] { return procedure.paints > 0; }))
            return fail("the preview was never painted");
        paintsBeforeRepaint = procedure.paints;
        // SendMessageA returns once the command is handled, but the paint may come later, hence
        // the wait. Its result is ignored because the comparison of the two counts reports a
        // missing paint.
        SendMessageA(main, WM_COMMAND, IDM_LAYER_REPAINT, 0);
        WaitFor([&] { return procedure.paints > paintsBeforeRepaint; }, std::chrono::seconds(5));
        paintsAfterRepaint = procedure.paints;

        // The accelerator table is the running dialog's: the hook finds it through the window
        // that owns the key's window.
        for (int attempt = 0; attempt < 8 && !procedure.extracted; ++attempt) {
            PressControlAnd(GetDlgItem(main, IDC_LAYER_LIST), 'E');
            WaitFor([&] { return procedure.extracted.load(); }, std::chrono::seconds(2));
        }
        PostMessageA(main, WM_CLOSE, 0, 0);
    });
    const int result = RunDialog(Layout, procedure);
    // The driver fills the rectangles and paint counts by reference without a lock; they may be
    // read only after this join.
    driver.join();
    EXPECT_EQ(result, 7);
    EXPECT_EQ(list.right - list.left, client.right - client.left);
    EXPECT_EQ(list.bottom - list.top, client.bottom - client.top);
    EXPECT_GT(client.right, 400);  // the dialog did grow
    EXPECT_EQ(procedure.preview, procedure.previewFound);
    EXPECT_NE(procedure.preview, nullptr);
    EXPECT_GT(paintsAfterRepaint, paintsBeforeRepaint);
    // The exact list also proves that the command ran once and that the end hook came after it.
    EXPECT_EQ(procedure.events, (std::vector<std::string>{"extract", "ended"}));
    EXPECT_TRUE(procedure.windowGoneAtEnd);
}

}  // namespace
}  // namespace orvkit::ui
