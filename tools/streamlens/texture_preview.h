// The preview pane of streamlens: the texture of the selected asset, drawn over black. On
// Windows a Direct3D 9 device on the pane draws it; the console build prints what the pane
// would show.
#ifndef ORVKIT_STREAMLENS_TEXTURE_PREVIEW_H
#define ORVKIT_STREAMLENS_TEXTURE_PREVIEW_H

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace orvkit::tools {

class TexturePreview {
public:
    virtual ~TexturePreview() = default;

    // Ties the preview to the pane's window (null on the console). Without a device the pane
    // stays black and no texture is ever made.
    virtual void Start(void* pane) = 0;
    // Forgets the shown texture and its quad; the pane shows black.
    virtual void Clear() = 0;
    // Makes the texture of an image file and the quad that shows it; false when the image is
    // refused, which leaves the pane black.
    virtual bool Show(std::span<const std::uint8_t> image) = 0;
    virtual bool HasTexture() const = 0;
    virtual void Paint() = 0;
    // Writes the shown texture as a DDS file, every level as it was made; false when no file
    // could be written.
    virtual bool SaveDds(const std::string& path) = 0;
    // Releases every graphics object, the device last; once the dialog's windows are gone.
    virtual void Release() = 0;
};

std::unique_ptr<TexturePreview> MakeTexturePreview();

}  // namespace orvkit::tools

#endif
