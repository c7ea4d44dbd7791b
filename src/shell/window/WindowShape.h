#pragma once
// The shape of the main window as the eBook's options and the reader's saved interface
// state make it: the bars and the menu an eBook hides, a maximised, start-at or fixed-size
// window (with its size limits), kiosk mode (borderless, top-most, the whole screen), and
// the interface state of the window (text labels, texture, cool bar, status bar, font
// level) restored from and saved to the Registry. The switches of the View menu and the
// tool bar's pop-up menu (mToolbar, mStatusBar, mTextLabels) are its commands.

#include "shell/model/InterfaceState.h"

#include <QObject>

#include <optional>

class QMainWindow;

namespace fw::shell {

class Actions;
class CoolBar;
class PresentedBook;
class SettingsStore;
class StatusBarPart;

class WindowShape : public QObject {
    Q_OBJECT
public:
    WindowShape(QMainWindow* window, const PresentedBook& book, SettingsStore& settings,
                Actions& actions, CoolBar& coolBar, StatusBarPart& statusBar);

    // Before the window is first shown: a kiosk eBook's window is borderless and as large
    // as the screen.
    void ShapeKioskWindow();
    // The options of the presented eBook applied to the window.
    void ApplyOptions();
    // The start-at or fixed size, centred on the screen (a window larger than the screen
    // keeps its designed size); a fixed size also becomes the size limits.
    void SizeWindow();
    bool FixedSize() const { return fixedSize_; }

    // Text labels on or off; with `save`, the interface state is saved.
    void SetToolbarCaptions(bool captions, bool save);
    // The saved interface state of the window's key: a saved value may hide what shows,
    // never show what the options hid.
    void RestoreInterface();
    void SaveInterface();
    // The reader chose a page font level (0 to 4): it is saved with the interface state
    // from now on.
    void NoteFontLevel(int level);
    // The page font level of the interface state RestoreInterface read last (the page's
    // font sizes take it when the first page starts); none when nothing was read.
    std::optional<int> SavedFontLevel() const { return savedFontLevel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplySizeLimits();
    void SwitchCoolBar();
    void SwitchStatusBar();

    QMainWindow* window_;
    const PresentedBook& book_;
    SettingsStore& settings_;
    Actions& actions_;
    CoolBar& coolBar_;
    StatusBarPart& statusBar_;
    bool fixedSize_ = false;
    bool restoring_ = false; // nothing is saved while the saved state is applied
    std::optional<int> fontLevel_;
    std::optional<int> savedFontLevel_;
};

} // namespace fw::shell
