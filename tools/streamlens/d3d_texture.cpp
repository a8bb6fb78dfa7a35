/*
 * Makes a managed texture from image bytes in memory, and copies such a texture back into plain
 * memory by locking its levels one after another. The texture returned is a reference that the
 * caller must release; the copy owns its bytes.
 */
#include "d3d_texture.h"

#include <d3dx9.h>

#include <cstring>

namespace orvkit::tools {

IDirect3DTexture9* CreatePreviewTexture(IDirect3DDevice9* device,
                                        std::span<const std::uint8_t> image)
{
    IDirect3DTexture9* texture = nullptr;
    // An empty image is refused before the library is asked.
    if (image.empty() || FAILED(D3DXCreateTextureFromFileInMemoryEx(
                             device, image.data(), static_cast<UINT>(image.size()), D3DX_DEFAULT,
                             D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_FROM_FILE, D3DPOOL_MANAGED,
                             D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr, &texture)))
        return nullptr;
    return texture;
}

std::optional<formats::Texture> LockedTexture(IDirect3DTexture9* texture)
{
    D3DSURFACE_DESC top{};
    // Checked before the cast below, so the enum takes only a format that the texture code knows.
    if (FAILED(texture->GetLevelDesc(0, &top)) ||
        !formats::FindTextureFormat(static_cast<std::uint32_t>(top.Format)))
        return std::nullopt;
    formats::Texture out;
    out.format = static_cast<formats::TextureFormat>(top.Format);
    out.width = top.Width;
    out.height = top.Height;
    const DWORD levels = texture->GetLevelCount();
    for (DWORD level = 0; level < levels; ++level) {
        D3DSURFACE_DESC desc{};
        D3DLOCKED_RECT locked{};
        // Each earlier level was unlocked at the end of its turn, so leaving here keeps none
        // locked.
        if (FAILED(texture->GetLevelDesc(level, &desc)) ||
            FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY)))
            return std::nullopt;
        const auto rowBytes =
            static_cast<std::size_t>(formats::LevelRowBytes(out.format, desc.Width));
        const auto rows = static_cast<std::size_t>(formats::LevelRowCount(out.format, desc.Height));
        std::vector<std::uint8_t> bytes(rowBytes * rows);
        // The device's rows can be wider than their data. With 12 bytes a row and a pitch of 16,
        // row 2 is read from byte 32 and stored at byte 24.
        const auto* from = static_cast<const std::uint8_t*>(locked.pBits);
        for (std::size_t row = 0; row < rows; ++row)
            std::memcpy(bytes.data() + row * rowBytes, from + row * locked.Pitch, rowBytes);
        texture->UnlockRect(level);
        out.levels.push_back(std::move(bytes));
    }
    return out;
}

}  // namespace orvkit::tools
