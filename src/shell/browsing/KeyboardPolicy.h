#pragma once
// The keyboard routine of the main window: keys pressed in the browser of an eBook keep
// its permissions. With Ctrl held, C and Insert do nothing when copying is not allowed, P
// nothing when printing is not allowed, and N never opens a window; released, C copies
// (when allowed), F5 refreshes, F finds in the page and P prints (when allowed): those two
// are the page's keys, so the menu's shortcuts for them do not run as well. Delete and the
// arrow keys are never touched, and nothing is looked at while authoring, while the
// window closes, or when the browser does not have the focus.
//
// It watches every key of the application (an event filter installed when it is made);
// make it before the browser view, so that the view's own filter sees the keys first.

#include <QObject>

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
    // Keys are looked at: an eBook's window, active and open, with the browser focused.
    bool Watching() const;
    // Ctrl+F and Ctrl+P while watching: handled here when released.
    bool TakesKey(QKeyEvent* event) const;

    QWidget* window_;
    const PresentedBook& book_;
    const BrowserHost& host_;
    Actions& actions_;
    bool stopped_ = false;
};

} // namespace fw::shell
