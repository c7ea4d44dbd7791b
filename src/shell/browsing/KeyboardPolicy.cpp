#include "shell/browsing/KeyboardPolicy.h"

#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/model/PresentedBook.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>

namespace fw::shell {

namespace {

// Whether one of `shortcuts` is the key pressed (with or without the Shift that some
// keyboards need for "+").
bool Matches(const QList<QKeySequence>& shortcuts, const QKeyEvent* event) {
    const QKeySequence pressed(event->keyCombination());
    const QKeySequence unshifted(
        QKeyCombination(event->modifiers() & ~Qt::ShiftModifier, Qt::Key(event->key())));
    for (const QKeySequence& shortcut : shortcuts)
        if (shortcut == pressed || shortcut == unshifted) return true;
    return false;
}

} // namespace

KeyboardPolicy::KeyboardPolicy(QWidget* window, const PresentedBook& book, const BrowserHost& host,
                               Actions& actions)
    : window_(window), book_(book), host_(host), actions_(actions) {
    qApp->installEventFilter(this);
}

KeyboardPolicy::~KeyboardPolicy() {
    qApp->removeEventFilter(this);
}

bool KeyboardPolicy::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    // Key events travel up the widget tree; they are looked at once, where they start.
    if (watched != QApplication::focusWidget() || !Watching())
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        if (Refused(key)) {
            // Neither the page nor a shortcut of the window gets the key.
            event->accept();
            return true;
        }
        if (WindowShortcut(key, nullptr)) {
            // The page does not claim the key: the window's shortcut runs.
            event->ignore();
            return true;
        }
        return false;
    }
    return Handle(key);
}

bool KeyboardPolicy::BrowserHasFocus() const {
    QWidget* focus = QApplication::focusWidget();
    BrowserView* view = host_.View();
    return view && focus && (focus == view || view->isAncestorOf(focus));
}

bool KeyboardPolicy::Watching() const {
    return host_.View() && !stopped_ && BrowserHasFocus() && window_->isActiveWindow();
}

bool KeyboardPolicy::Refused(const QKeyEvent* event) const {
    if (!book_.PresentationMode() || !(event->modifiers() & Qt::ControlModifier)) return false;
    switch (event->key()) {
    case Qt::Key_C:
    case Qt::Key_Insert:
        return !actions_.Allowed("mCopy");
    case Qt::Key_P:
        return !actions_.Allowed("mPrint");
    case Qt::Key_N:
        return true;
    default:
        return false;
    }
}

bool KeyboardPolicy::TakeableKey(const QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (key == Qt::Key_Delete || key == Qt::Key_Escape) return false;
    // Alt+Left and Alt+Right are the window's (back, forward); any other arrow the page's.
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)
        return (modifiers & (Qt::ControlModifier | Qt::AltModifier)) == Qt::AltModifier &&
               (key == Qt::Key_Left || key == Qt::Key_Right);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return true;
    return modifiers & (Qt::ControlModifier | Qt::AltModifier);
}

bool KeyboardPolicy::WindowShortcut(const QKeyEvent* event, QAction** action) const {
    if (!TakeableKey(event)) return false;
    for (QAction* command : window_->findChildren<QAction*>()) {
        if (!command->isEnabled() || !command->isVisible() || !Matches(command->shortcuts(), event))
            continue;
        if (action) *action = command;
        return true;
    }
    for (const QShortcut* shortcut : window_->findChildren<QShortcut*>())
        if (shortcut->isEnabled() && Matches(shortcut->keys(), event)) return true;
    return false;
}

bool KeyboardPolicy::Handle(QKeyEvent* event) {
    if (Refused(event)) return true;
    if (event->type() == QEvent::KeyPress) {
        // A window's key that reached the page without its shortcut having run (sent to the
        // page directly): the command runs here, and the page does not see the key.
        QAction* command = nullptr;
        if (WindowShortcut(event, &command) && command) {
            if (!event->isAutoRepeat() || command->autoRepeat()) command->trigger();
            return true;
        }
        return false;
    }
    if (!book_.PresentationMode() || !(event->modifiers() & Qt::ControlModifier) ||
        event->isAutoRepeat())
        return false;
    switch (event->key()) {
    case Qt::Key_C:
        actions_.Trigger("mCopy");
        return true;
    case Qt::Key_F5:
        actions_.Trigger("mRefresh");
        return true;
    default:
        return false;
    }
}

} // namespace fw::shell
