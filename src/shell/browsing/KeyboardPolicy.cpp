#include "shell/browsing/KeyboardPolicy.h"

#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/model/PresentedBook.h"

#include <QApplication>
#include <QKeyEvent>

namespace fw::shell {

KeyboardPolicy::KeyboardPolicy(QWidget* window, const PresentedBook& book, const BrowserHost& host,
                               Actions& actions)
    : window_(window), book_(book), host_(host), actions_(actions) {
    qApp->installEventFilter(this);
}

KeyboardPolicy::~KeyboardPolicy() {
    qApp->removeEventFilter(this);
}

bool KeyboardPolicy::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && watched == QApplication::focusWidget() &&
        TakesKey(static_cast<QKeyEvent*>(event))) {
        // The key is the page's: no shortcut of a menu runs it as well.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Key events travel up the widget tree; they are looked at once, where they start.
        if (watched == QApplication::focusWidget() && Handle(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool KeyboardPolicy::BrowserHasFocus() const {
    QWidget* focus = QApplication::focusWidget();
    BrowserView* view = host_.View();
    return view && focus && (focus == view || view->isAncestorOf(focus));
}

bool KeyboardPolicy::Watching() const {
    return host_.View() && !stopped_ && BrowserHasFocus() && window_->isActiveWindow() &&
           book_.PresentationMode();
}

bool KeyboardPolicy::TakesKey(QKeyEvent* event) const {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    return ctrl && (event->key() == Qt::Key_F || event->key() == Qt::Key_P) && Watching();
}

bool KeyboardPolicy::Handle(QKeyEvent* event) {
    if (!host_.View() || stopped_ || !BrowserHasFocus() || !window_->isActiveWindow()) return false;
    int key = event->key();
    if (key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
        key == Qt::Key_Down)
        return false;
    if (!(event->modifiers() & Qt::ControlModifier) || !book_.PresentationMode()) return false;
    const bool copy = actions_.Allowed("mCopy");
    const bool print = actions_.Allowed("mPrint");
    if (event->type() == QEvent::KeyPress) {
        if ((key == Qt::Key_C || key == Qt::Key_Insert) && !copy) return true;
        if (key == Qt::Key_P && !print) return true;
        if (key == Qt::Key_N || key == Qt::Key_F || key == Qt::Key_P) return true;
        return false;
    }
    if (event->isAutoRepeat()) return false;
    switch (key) {
    case Qt::Key_F:
        actions_.Trigger("mFind");
        return true;
    case Qt::Key_P:
        if (print) actions_.Trigger("mPrint");
        return true;
    case Qt::Key_C:
        if (copy) actions_.Trigger("mCopy");
        return true;
    case Qt::Key_F5:
        actions_.Trigger("mRefresh");
        return true;
    default:
        return false;
    }
}

} // namespace fw::shell
