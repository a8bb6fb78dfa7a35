// The geometry of the folder browser's window once the chooser has enlarged it: the buttons in
// the bottom-right corner and the folder tree filling the rest.
#ifndef ORVKIT_BROWSER_LAYOUT_H
#define ORVKIT_BROWSER_LAYOUT_H

#include <cstdint>

namespace orvkit {

struct LayoutRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    void Set(int32_t newLeft, int32_t newTop, int32_t newRight, int32_t newBottom)
    {
        left = newLeft;
        top = newTop;
        right = newRight;
        bottom = newBottom;
    }
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

struct BrowserLayout {
    LayoutRect cancel;
    LayoutRect ok;
    LayoutRect tree;
};

// The browser's window rectangle, 40 pixels wider and 30 taller.
LayoutRect EnlargedBrowser(const LayoutRect& window);

// The controls of a client area of clientWidth by clientHeight, given the Cancel button's
// present rectangle (empty when there is none), which sets both buttons' size.
BrowserLayout ComputeBrowserLayout(int32_t clientWidth, int32_t clientHeight,
                                   const LayoutRect& cancelNow);

}  // namespace orvkit

#endif
