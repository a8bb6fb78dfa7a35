// Shows streamlens's preview of "Texture:sky" in a top-level window of the preview pane's size
// for a few seconds: the device, quad, render states and texture of the program itself. Under
// Wine on a virtual display a device on a child window presents nothing visible, so the run of
// the whole program cannot show the picture; this window can.
#include "streamlens/lens_stream.h"
#include "texture_preview.h"

#include <windows.h>

#include <chrono>

int main()
{
    // The pane's client area in the dialog at its font under Wine.
    HWND window = CreateWindowA("STATIC", "Stream Lens preview", WS_POPUP | WS_VISIBLE, 0, 0, 557,
                                577, nullptr, nullptr, nullptr, nullptr);
    if (!window)
        return 1;
    const std::unique_ptr<orvkit::tools::TexturePreview> preview =
        orvkit::tools::MakeTexturePreview();
    preview->Start(window);
    const orvtest::Bytes image = orvtest::SkyImage();
    if (!preview->Show(image))
        return 1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (std::chrono::steady_clock::now() < end) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        preview->Paint();
        Sleep(50);
    }
    preview->Release();
    DestroyWindow(window);
    return 0;
}
