// The preview texture of the Windows build: made by the graphics utility library from the
// asset's image file, and read back level by level for the DDS writer.
#ifndef ORVKIT_STREAMLENS_D3D_TEXTURE_H
#define ORVKIT_STREAMLENS_D3D_TEXTURE_H

#include "formats/texture/texture.h"

#include <d3d9.h>

#include <cstdint>
#include <optional>
#include <span>

namespace orvkit::tools {

// The texture of an image file as the preview makes it: sizes, levels and format by the
// library's defaults, no filtering, in the managed pool. Null when the library refuses the
// bytes.
IDirect3DTexture9* CreatePreviewTexture(IDirect3DDevice9* device,
                                        std::span<const std::uint8_t> image);

// Every level of the texture, its rows packed without the device's padding; nothing when a
// level cannot be locked or the format is none the DDS writer knows.
std::optional<formats::Texture> LockedTexture(IDirect3DTexture9* texture);

}  // namespace orvkit::tools

#endif
