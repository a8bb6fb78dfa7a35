/*
 * Works out the browser's enlarged window and places its controls from the bottom-right corner
 * backwards: Cancel from the client edges, OK from Cancel's left edge, the tree from OK's top
 * edge.
 */
#include "browser_layout.h"

namespace orvkit {

namespace {

constexpr int32_t ExtraWidth = 40;
constexpr int32_t ExtraHeight = 30;
constexpr int32_t Margin = 5;
constexpr int32_t ButtonGap = 10;

}  // namespace

LayoutRect EnlargedBrowser(const LayoutRect& window)
{
    LayoutRect enlarged = window;
    enlarged.right += ExtraWidth;
    enlarged.bottom += ExtraHeight;
    return enlarged;
}

BrowserLayout ComputeBrowserLayout(int32_t clientWidth, int32_t clientHeight,
                                   const LayoutRect& cancelNow)
{
    // A 400 by 300 client area with a 75 by 23 Cancel puts Cancel at x 320 to 395, OK at 235 to
    // 310, and ends the tree at y 267.
    int32_t width = cancelNow.Width();
    int32_t height = cancelNow.Height();
    BrowserLayout layout;
    int32_t buttonsBottom = clientHeight - Margin;
    layout.cancel.Set(clientWidth - Margin - width, buttonsBottom - height, clientWidth - Margin,
                      buttonsBottom);
    int32_t okRight = layout.cancel.left - ButtonGap;
    layout.ok.Set(okRight - width, buttonsBottom - height, okRight, buttonsBottom);
    layout.tree.Set(Margin, Margin, clientWidth - Margin, layout.ok.top - Margin);
    return layout;
}

}  // namespace orvkit
