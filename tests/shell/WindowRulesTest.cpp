/*
 * Checks the pure window rules with plain numbers, no window created: where a window is centred on
 * a screen, which size limits a fixed or free window gets, and how the tool bar and its logo are
 * sized with and without text labels.
 */
#include "shell/model/WindowRules.h"

#include <gtest/gtest.h>

namespace fw::shell {
namespace {

TEST(WindowRules, CentredWindowOnScreensOfEverySize) {
    struct Case {
        int screenW, screenH, w, h;
        std::optional<WindowRect> expected;
    };
    // Each position is half the leftover space, e.g. (1024-640)/2 = 192 and (768-480)/2 = 144; a
    // window larger than the screen in either direction gets no position.
    const Case cases[] = {
        {1024, 768, 640, 480, WindowRect{192, 144, 640, 480}},
        {600, 400, 640, 480, std::nullopt}, // too small: keeps its designed size
        {640, 479, 640, 480, std::nullopt}, // one pixel too low
        {640, 480, 640, 480, WindowRect{0, 0, 640, 480}},
        {1025, 769, 640, 480, WindowRect{192, 144, 640, 480}}, // halves toward zero
        {800, 600, 0, 0, WindowRect{400, 300, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CentredWindow(c.screenW, c.screenH, c.w, c.h), c.expected)
            << c.screenW << "x" << c.screenH << " window " << c.w << "x" << c.h;
}

// A fixed window's lower and upper limits are both its size; a free one may shrink to 0 and grow
// to 2400.
TEST(WindowRules, SizeLimitsFixedOrFree) {
    SizeLimits fixed = WindowSizeLimits(true, 640, 480);
    EXPECT_EQ(fixed.minWidth, 640);
    EXPECT_EQ(fixed.minHeight, 480);
    EXPECT_EQ(fixed.maxWidth, 640);
    EXPECT_EQ(fixed.maxHeight, 480);
    SizeLimits free = WindowSizeLimits(false, 640, 480);
    EXPECT_EQ(free.minWidth, 0);
    EXPECT_EQ(free.maxWidth, 2400);
    EXPECT_EQ(free.maxHeight, 2400);
}

TEST(WindowRules, ToolbarLayoutWithAndWithoutTextLabels) {
    ToolbarLayout on = ComputeToolbarLayout(true, 45);
    EXPECT_EQ(on.buttonSize, 44);
    EXPECT_EQ(on.toolBarHeight, 46);
    EXPECT_EQ(on.logoButtonHeight, 52);
    EXPECT_EQ(on.logoButtonWidth, 45);
    EXPECT_FALSE(on.stretchLogo);
    EXPECT_EQ(on.logoBarWidth, 50);
    EXPECT_EQ(on.logoBarHeight, 46);
    EXPECT_EQ(on.logoImageWidth, 44);
    EXPECT_EQ(on.logoImageHeight, 46);

    ToolbarLayout off = ComputeToolbarLayout(false, 45);
    EXPECT_EQ(off.buttonSize, 28);
    EXPECT_EQ(off.toolBarHeight, 30);
    EXPECT_EQ(off.logoButtonHeight, 26);
    EXPECT_EQ(off.logoButtonWidth, 26); // 45 * 26 / 45
    EXPECT_TRUE(off.stretchLogo);
    // Without labels the logo width scales the given width by 26/45, cut toward zero: 100 * 26 /
    // 45 = 57.
    EXPECT_EQ(ComputeToolbarLayout(false, 100).logoButtonWidth, 57); // 2600 / 45, cut

    // The cool bar is the tool bar's height plus 4, plus the given 22 only when the last argument
    // is true.
    EXPECT_EQ(CoolBarHeight(on, 22, true), 46 + 4 + 22);
    EXPECT_EQ(CoolBarHeight(on, 22, false), 46 + 4);
}

} // namespace
} // namespace fw::shell
