#pragma once
// The five font sizes of the page: the View menu's items mLargest ... mSmallest, the tool
// button bFont with its drop-down "FontPopupMenu" (mpLargest ... mpSmallest), and the keys
// readers press: Ctrl+plus a size larger, Ctrl+minus a size smaller, Ctrl+0 the middle
// size. The page is zoomed to the level's factor; the level chosen is saved with the
// interface state ("FontSize", WindowShape::NoteFontLevel) and is the level of the next
// start of the same eBook (WindowShape::SavedFontLevel).
//
// Levels: 0 smallest, 1 smaller, 2 medium (the page as it is), 3 larger, 4 largest.

#include <QObject>

class QMenu;
class QWidget;

namespace fw::shell {

class Actions;
class BrowserHost;
class BrowserView;
class CoolBar;
class WindowShape;

class FontSizes : public QObject {
    Q_OBJECT
public:
    FontSizes(QWidget* window, BrowserHost& host, Actions& actions, CoolBar& coolBar,
              WindowShape& shape);

    // The reader's choice: the page zoomed to `level` (0 to 4, others are no level), saved.
    // Nothing without a document.
    void SetFontLevel(int level);
    int Level() const { return level_; }
    // The zoom factor of a level.
    static double ZoomOf(int level);

    // The drop-down of bFont, at the button's lower left corner.
    void PopUp();

private:
    void Attach(BrowserView* view);
    void Apply();
    void RestoreSaved();

    BrowserHost& host_;
    CoolBar& coolBar_;
    WindowShape& shape_;
    QMenu* popup_ = nullptr;
    int level_ = 2;
    bool restored_ = false;
};

} // namespace fw::shell
