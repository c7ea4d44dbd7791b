#pragma once
// The arithmetic of the main window's shape, kept apart from the widgets so that it is
// tested without a window: start-at and fixed sizes, size limits, and the tool bar layout
// of the text-label switch.

#include <optional>

namespace fw::shell {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const WindowRect&) const = default;
};

// A start-at or fixed window of width x height, centred on a screen of the given size;
// none when the screen is narrower or lower than the window (it keeps its designed size).
// Offsets are halved toward zero and become 0 when not positive.
std::optional<WindowRect> CentredWindow(int screenWidth, int screenHeight, int width, int height);

// The largest window a reader may drag: the fixed size when the window is fixed, else
// 2400 x 2400. The smallest: the fixed size, or none.
struct SizeLimits {
    int minWidth = 0, minHeight = 0; // 0: left to the platform
    int maxWidth = 2400, maxHeight = 2400;
};
SizeLimits WindowSizeLimits(bool sizeFixed, int width, int height);

// The tool bar with or without text labels. The logo band takes the logo's width with
// labels and 26/45 of it without (the logo is then stretched).
struct ToolbarLayout {
    int buttonSize = 0;    // buttons are square
    int toolBarHeight = 0; // button size + 2
    int logoButtonWidth = 0, logoButtonHeight = 0;
    bool stretchLogo = false;
    int logoBarWidth = 0, logoBarHeight = 0;
    int logoImageWidth = 0, logoImageHeight = 0;
};
ToolbarLayout ComputeToolbarLayout(bool captions, int logoWidth);

// Height of the cool bar: the tool bar, 4 pixels, and the page history box unless the
// address band is hidden.
int CoolBarHeight(const ToolbarLayout& layout, int pageHistoryHeight, bool countAddressBand);

// Width of status panel 0 for a window of the given width (the other panels take 180 and
// the rest is margin).
int StatusTextPanelWidth(int windowWidth);

} // namespace fw::shell
