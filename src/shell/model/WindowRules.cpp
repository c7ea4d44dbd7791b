#include "shell/model/WindowRules.h"

namespace fw::shell {

std::optional<WindowRect> CentredWindow(int screenWidth, int screenHeight, int width, int height) {
    if (screenWidth < width || screenHeight < height) return std::nullopt;
    int x = (screenWidth - width) / 2;
    int y = (screenHeight - height) / 2;
    return WindowRect{x > 0 ? x : 0, y > 0 ? y : 0, width, height};
}

SizeLimits WindowSizeLimits(bool sizeFixed, int width, int height) {
    SizeLimits limits;
    if (sizeFixed) {
        limits.minWidth = limits.maxWidth = width;
        limits.minHeight = limits.maxHeight = height;
    }
    return limits;
}

ToolbarLayout ComputeToolbarLayout(bool captions, int logoWidth) {
    ToolbarLayout layout;
    layout.buttonSize = captions ? 44 : 28;
    layout.toolBarHeight = layout.buttonSize + 2;
    if (captions) {
        layout.logoButtonHeight = 52;
        layout.logoButtonWidth = logoWidth;
        layout.stretchLogo = false;
    } else {
        layout.logoButtonHeight = 26;
        layout.logoButtonWidth = logoWidth * 26 / 45;
        layout.stretchLogo = true;
    }
    layout.logoBarHeight = layout.toolBarHeight;
    layout.logoBarWidth = layout.logoButtonWidth + 5;
    layout.logoImageHeight = layout.logoButtonHeight - 6;
    layout.logoImageWidth = layout.logoButtonWidth - 1;
    return layout;
}

int CoolBarHeight(const ToolbarLayout& layout, int pageHistoryHeight, bool countAddressBand) {
    return layout.toolBarHeight + 4 + (countAddressBand ? pageHistoryHeight : 0);
}

int StatusTextPanelWidth(int windowWidth) {
    return windowWidth - 300;
}

} // namespace fw::shell
