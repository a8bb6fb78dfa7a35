/*
 * Checks the folder browser's geometry on plain rectangles with edges worked out by hand, so no
 * window is needed.
 */
#include "browser_layout.h"

#include <gtest/gtest.h>

using orvkit::LayoutRect;

namespace {

LayoutRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    LayoutRect rect;
    rect.Set(left, top, right, bottom);
    return rect;
}

void ExpectRect(const LayoutRect& rect, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

}  // namespace

TEST(BrowserLayout, WindowGrows40By30)
{
    // The top left corner stays; 320 x 400 becomes 360 x 430.
    ExpectRect(orvkit::EnlargedBrowser(Rect(100, 50, 420, 450)), 100, 50, 460, 480);
}

TEST(BrowserLayout, ButtonsInTheCornerAndTreeFillingTheRest)
{
    // Client 400 x 300; Cancel is 75 x 23 wherever it stands now.
    orvkit::BrowserLayout layout = orvkit::ComputeBrowserLayout(400, 300, Rect(10, 10, 85, 33));
    // Cancel keeps 5 pixels to the client's edges, 400 - 5 = 395 and 300 - 5 = 295; its size then
    // gives 320 and 272.
    ExpectRect(layout.cancel, 320, 272, 395, 295);
    ExpectRect(layout.ok, 235, 272, 310, 295);  // 10 pixels left of Cancel, same size
    ExpectRect(layout.tree, 5, 5, 395, 267);    // 5 pixels above OK
    EXPECT_EQ(layout.ok.Width(), 75);
    EXPECT_EQ(layout.ok.Height(), 23);
}
