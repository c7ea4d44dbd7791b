#include "shell/window/WindowShape.h"

#include "shell/actions/Actions.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/model/WindowRules.h"
#include "shell/window/CoolBar.h"
#include "shell/window/StatusBarPart.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace fw::shell {

namespace {

QScreen* ScreenOf(const QWidget* window) {
    return window->screen() ? window->screen() : QApplication::primaryScreen();
}

QSize ScreenSize(const QWidget* window) {
    QScreen* screen = ScreenOf(window);
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

} // namespace

WindowShape::WindowShape(QMainWindow* window, const PresentedBook& book, SettingsStore& settings,
                         Actions& actions, CoolBar& coolBar, StatusBarPart& statusBar)
    : window_(window), book_(book), settings_(settings), actions_(actions), coolBar_(coolBar),
      statusBar_(statusBar) {
    actions.Connect("mToolbar", this, [this] { SwitchCoolBar(); });
    actions.Connect("mStatusBar", this, [this] { SwitchStatusBar(); });
    actions.Connect("mTextLabels", this,
                    [this] { SetToolbarCaptions(!coolBar_.Captions(), true); });
    window->installEventFilter(this);
}

void WindowShape::ShapeKioskWindow() {
    window_->setWindowFlags(window_->windowFlags() | Qt::FramelessWindowHint);
    if (QScreen* screen = QApplication::primaryScreen()) window_->setGeometry(screen->geometry());
}

void WindowShape::ApplyOptions() {
    const OptionsRecord* options = book_.Options();
    if (!options) return;
    const OptionsRecord& o = *options;
    if (!o.ShowAddressBar) coolBar_.HideAddressBand();
    if (!o.ShowCoolBar) coolBar_.hide();
    // Not saved here: the interface state of the last session is restored after this, and
    // saving now would overwrite it.
    if (!o.ToolbarText) SetToolbarCaptions(false, false);
    if (!o.ShowStatusBar) statusBar_.hide();
    if (!o.ShowMenu) window_->menuBar()->hide();
    if (o.SizeMaximised) window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
    if (o.Kiosk) {
        statusBar_.hide();
        coolBar_.HideToolBar();
        coolBar_.hide();
        window_->menuBar()->hide();
        window_->setWindowFlags(window_->windowFlags() | Qt::FramelessWindowHint |
                                Qt::WindowStaysOnTopHint);
        if (QScreen* screen = ScreenOf(window_)) window_->setGeometry(screen->geometry());
        window_->showFullScreen();
    }
    if (o.SizeStartAt || o.SizeFixed) SizeWindow();
}

void WindowShape::SizeWindow() {
    const OptionsRecord* o = book_.Options();
    if (!o) return;
    if (o->SizeFixed) fixedSize_ = true;
    ApplySizeLimits();
    QSize screen = ScreenSize(window_);
    auto rect = CentredWindow(screen.width(), screen.height(), o->Width, o->Height);
    if (!rect) return;
    // Width and height are the window's outer size, frame included.
    QSize frame = window_->frameGeometry().size() - window_->geometry().size();
    window_->showNormal();
    window_->resize(rect->width - frame.width(), rect->height - frame.height());
    window_->move(rect->x, rect->y);
    window_->show();
}

void WindowShape::ApplySizeLimits() {
    const OptionsRecord* o = book_.Options();
    SizeLimits limits = WindowSizeLimits(fixedSize_, o ? o->Width : 0, o ? o->Height : 0);
    QSize frame = window_->frameGeometry().size() - window_->geometry().size();
    if (limits.minWidth > 0)
        window_->setMinimumSize(std::max(0, limits.minWidth - frame.width()),
                                std::max(0, limits.minHeight - frame.height()));
    window_->setMaximumSize(std::max(1, limits.maxWidth - frame.width()),
                            std::max(1, limits.maxHeight - frame.height()));
    if (fixedSize_ && (window_->windowFlags() & Qt::WindowMaximizeButtonHint)) {
        bool visible = window_->isVisible();
        window_->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        if (visible) window_->show();
    }
}

bool WindowShape::eventFilter(QObject* watched, QEvent* event) {
    // A fixed-size window does not stay maximised.
    if (watched == window_ && event->type() == QEvent::WindowStateChange && fixedSize_ &&
        window_->isMaximized()) {
        QTimer::singleShot(0, this, [this] {
            window_->showNormal();
            SizeWindow();
        });
    }
    return QObject::eventFilter(watched, event);
}

void WindowShape::SetToolbarCaptions(bool captions, bool save) {
    coolBar_.SetCaptions(captions);
    if (save) SaveInterface();
}

void WindowShape::SwitchCoolBar() {
    // The item's check mark has already been switched by the click.
    coolBar_.setVisible(actions_.Find("mToolbar")->isChecked());
    SaveInterface();
}

void WindowShape::SwitchStatusBar() {
    statusBar_.setVisible(actions_.Find("mStatusBar")->isChecked());
    SaveInterface();
}

void WindowShape::NoteFontLevel(int level) {
    fontLevel_ = level;
    SaveInterface();
}

void WindowShape::RestoreInterface() {
    savedFontLevel_.reset();
    const std::string key = book_.InterfaceKey();
    if (key.empty()) return;
    // Every saved value is read before any is applied: a store that fails on the way
    // restores nothing.
    InterfaceState saved;
    if (!settings_.Use(true, [&](Registry& r) { saved = InterfaceState::Load(r, key); })) return;
    savedFontLevel_ = saved.fontSize;
    restoring_ = true;
    if (saved.textLabels == false) SetToolbarCaptions(false, false);
    if (saved.texture) coolBar_.SetTexture(*saved.texture);
    if (saved.toolbar == false) {
        coolBar_.hide();
        actions_.Find("mToolbar")->setChecked(false);
    }
    if (saved.statusBar == false) {
        statusBar_.hide();
        actions_.Find("mStatusBar")->setChecked(false);
    }
    restoring_ = false;
}

void WindowShape::SaveInterface() {
    if (restoring_) return;
    const std::string key = book_.InterfaceKey();
    if (key.empty()) return;
    InterfaceState state;
    state.textLabels = coolBar_.Captions();
    state.texture = coolBar_.TextureOn();
    state.toolbar = !coolBar_.isHidden();
    state.statusBar = !statusBar_.isHidden();
    state.fontSize = fontLevel_;
    settings_.Use(false, [&](Registry& r) { state.Save(r, key); });
}

} // namespace fw::shell
