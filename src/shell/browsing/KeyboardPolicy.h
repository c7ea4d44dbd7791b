#pragma once
// The keyboard routine of the main window: the window's keys work whatever has the focus,
// as in any browser, and keys pressed in the browser of an eBook keep its permissions.
//
// A page that has the focus (nearly always while reading) would otherwise claim every key
// before the window's shortcuts are looked for. So while the focus is in the browser, a
// key that is a shortcut of the window (a command's, such as Ctrl+F, Ctrl+P, Alt+Left, F5,
// or the font sizes' Ctrl+plus and Ctrl+minus) is the window's: the page never sees it and
// the shortcut runs when the key goes down. Only keys with Ctrl or Alt, and function
// keys, are taken this way: Esc, Delete, the arrows and Ctrl+arrows stay the page's.
//
// In an eBook, with Ctrl held, C and Insert do nothing when copying is not allowed, P
// nothing when printing is not allowed, and N never opens a window; released, C copies
// (when allowed) and F5 refreshes. Nothing is looked at while the window closes, or when
// the browser does not have the focus.
//
// It watches every key of the application (an event filter installed when it is made);
// make it before the browser view, so that the view's own filter sees the keys first.

#include <QObject>

class QAction;
class QKeyEvent;
class QWidget;

namespace fw::shell {

class Actions;
class BrowserHost;
class PresentedBook;

class KeyboardPolicy : public QObject {
    Q_OBJECT
public:
    KeyboardPolicy(QWidget* window, const PresentedBook& book, const BrowserHost& host,
                   Actions& actions);
    ~KeyboardPolicy() override;

    // The window has begun closing: keys are left alone from now on.
    void Stop() { stopped_ = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Handle(QKeyEvent* event);
    bool BrowserHasFocus() const;
    // Keys are looked at: the window active and open, with the browser focused.
    bool Watching() const;
    // A key the eBook refuses (copy or print not allowed, a new window).
    bool Refused(const QKeyEvent* event) const;
    // Whether the key is one the window may take from the page, and whether the window
    // has a shortcut for it that can run now; the command's action when it has one.
    static bool TakeableKey(const QKeyEvent* event);
    bool WindowShortcut(const QKeyEvent* event, QAction** action) const;

    QWidget* window_;
    const PresentedBook& book_;
    const BrowserHost& host_;
    Actions& actions_;
    bool stopped_ = false;
};

} // namespace fw::shell
