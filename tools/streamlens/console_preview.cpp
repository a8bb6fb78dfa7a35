// The console build's preview: the texture is made as the graphics library would make it, and
// a paint prints what the pane shows instead of drawing it.
#include "preview_quad.h"
#include "texture_preview.h"

#include "base/file_replace.h"
#include "formats/texture/dds_file.h"
#include "formats/texture/texture_maker.h"

#include <iostream>
#include <optional>

namespace orvkit::tools {
namespace {

// The pane's client area in pixels at the dialog's font, as the Windows build measures it.
constexpr int PaneWidth = 557;
constexpr int PaneHeight = 577;

class ConsolePreview final : public TexturePreview {
public:
    void Start(void*) override {}
    void Clear() override { texture_.reset(); }
    bool Show(std::span<const std::uint8_t> image) override
    {
        texture_ = formats::MakeTexture(image);
        return texture_.has_value();
    }
    bool HasTexture() const override { return texture_.has_value(); }
    void Paint() override
    {
        if (!texture_) {
            std::cout << "preview black\n";
            return;
        }
        const QuadExtent quad =
            PreviewQuadExtent(static_cast<int>(texture_->width), static_cast<int>(texture_->height),
                              PaneWidth, PaneHeight);
        std::cout << "preview quad " << quad.width << "x" << quad.height << ", texture "
                  << texture_->width << "x" << texture_->height << " "
                  << formats::TextureFormatOf(texture_->format).name << ", "
                  << texture_->levels.size() << " levels\n";
    }
    bool SaveDds(const std::string& path) override
    {
        return texture_ && base::ReplaceFileContents(path, formats::WriteDds(*texture_));
    }
    void Release() override { texture_.reset(); }

private:
    std::optional<formats::Texture> texture_;
};

}  // namespace

std::unique_ptr<TexturePreview> MakeTexturePreview()
{
    return std::make_unique<ConsolePreview>();
}

}  // namespace orvkit::tools
