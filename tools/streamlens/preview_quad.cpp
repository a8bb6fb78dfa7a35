/*
 * Computes the preview rectangle and its six vertices from sizes alone, with no device involved.
 */
#include "preview_quad.h"

namespace orvkit::tools {

QuadExtent PreviewQuadExtent(int textureWidth, int textureHeight, int paneWidth, int paneHeight)
{
    // A 1024x256 texture in a 557x577 pane gives 557x256.
    return {paneWidth < textureWidth ? paneWidth : textureWidth,
            paneHeight < textureHeight ? paneHeight : textureHeight};
}

std::array<PreviewVertex, 6> PreviewQuadVertices(QuadExtent extent)
{
    const auto w = static_cast<float>(extent.width);
    const auto h = static_cast<float>(extent.height);
    constexpr std::uint32_t White = 0xFFFFFFFF;
    // Corners 0, 0 and w, h appear twice because a triangle list shares no vertices.
    return {{
        {0, 0, 0.5f, 1.0f, White, 0, 0},
        {w, 0, 0.5f, 1.0f, White, 1, 0},
        {w, h, 0.5f, 1.0f, White, 1, 1},
        {w, h, 0.5f, 1.0f, White, 1, 1},
        {0, h, 0.5f, 1.0f, White, 0, 1},
        {0, 0, 0.5f, 1.0f, White, 0, 0},
    }};
}

}  // namespace orvkit::tools
