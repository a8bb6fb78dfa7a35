// The quad that shows the preview texture: the whole texture mapped onto a rectangle at the
// pane's top-left corner, at the texture's size unless the pane is smaller along an axis.
#ifndef ORVKIT_STREAMLENS_PREVIEW_QUAD_H
#define ORVKIT_STREAMLENS_PREVIEW_QUAD_H

#include <array>
#include <cstdint>

namespace orvkit::tools {

// A pre-transformed vertex: a position in pixels of the pane, a colour, a texture coordinate.
struct PreviewVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};
static_assert(sizeof(PreviewVertex) == 28);

inline constexpr std::uint32_t QuadPrimitiveCount = 2;

struct QuadExtent {
    int width, height;
};

// Each axis on its own: the texture's side, or the pane's when that is smaller. A texture that
// does not fit is squeezed along that axis alone, so its proportions change.
QuadExtent PreviewQuadExtent(int textureWidth, int textureHeight, int paneWidth, int paneHeight);

// Two triangles over the quad, every vertex opaque white at depth 0.5.
std::array<PreviewVertex, 6> PreviewQuadVertices(QuadExtent extent);

}  // namespace orvkit::tools

#endif
