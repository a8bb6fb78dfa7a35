// The graphics utility library itself, under Wine or on Windows, makes of each image file the
// texture of the hand-worked table that the native texture maker is checked against; and what
// the DDS writer makes of its locked levels is the file the native build writes.
#include "d3d_texture.h"
#include "formats/texture/dds_file.h"
#include "texture/texture_cases.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace orvkit::tools {
namespace {

// GoogleTest makes a new fixture for each test, so no device or window is shared between them.
class D3dxTexture : public testing::Test {
protected:
    void SetUp() override
    {
        window_ = CreateWindowA("STATIC", "texture check", WS_POPUP | WS_VISIBLE, 0, 0, 64, 64,
                                nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(window_);
        direct3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_TRUE(direct3d_);
        // The back buffer size stays 0, which in windowed mode means the size of the window's
        // client area.
        D3DPRESENT_PARAMETERS present{};
        present.BackBufferFormat = D3DFMT_A8R8G8B8;
        present.SwapEffect = D3DSWAPEFFECT_DISCARD;
        present.hDeviceWindow = window_;
        present.Windowed = TRUE;
        present.EnableAutoDepthStencil = TRUE;
        present.AutoDepthStencilFormat = D3DFMT_D16;
        present.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        ASSERT_EQ(direct3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                                          D3DCREATE_HARDWARE_VERTEXPROCESSING, &present, &device_),
                  D3D_OK);
    }

    // Runs even when an assertion ends SetUp early, so each handle is tested before use. The order
    // is the reverse of creation: the device goes before the window it presents to.
    void TearDown() override
    {
        if (device_)
            device_->Release();
        if (direct3d_)
            direct3d_->Release();
        if (window_)
            DestroyWindow(window_);
    }

    HWND window_ = nullptr;
    IDirect3D9* direct3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

TEST_F(D3dxTexture, MakesTheTexturesOfTheTable)
{
    for (const orvtest::TextureCase& expected : orvtest::TextureCases()) {
        SCOPED_TRACE(expected.name);
        // A failed assertion ends the whole loop, so later cases are then not tried.
        IDirect3DTexture9* texture = CreatePreviewTexture(device_, expected.image);
        ASSERT_TRUE(texture);
        const std::optional<formats::Texture> locked = LockedTexture(texture);
        // Released before the assertions below, since a fatal one returns from the test and would
        // leave the texture held while the device is torn down.
        texture->Release();
        ASSERT_TRUE(locked);
        EXPECT_EQ(static_cast<uint32_t>(locked->format), expected.format);
        EXPECT_EQ(locked->width, expected.width);
        EXPECT_EQ(locked->height, expected.height);
        // Must be fatal: the loop below indexes both lists by the same level.
        ASSERT_EQ(locked->levels.size(), expected.levels.size());
        // A level with no expected bytes is passed over here; only the level count covers it.
        for (size_t level = 0; level < expected.levels.size(); ++level)
            if (expected.levels[level])
                EXPECT_EQ(locked->levels[level], *expected.levels[level]) << "level " << level;
    }
}

TEST_F(D3dxTexture, RefusesWhatIsNoImage)
{
    // Longer than the 18-byte TGA header, so the refusal must come from the contents and not from
    // a short file.
    const orvtest::Bytes junk(40, 0x5A);
    EXPECT_FALSE(CreatePreviewTexture(device_, junk));
    EXPECT_FALSE(CreatePreviewTexture(device_, {}));
}

}  // namespace
}  // namespace orvkit::tools
