#include "shell/browsing/FontSizes.h"

#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/language/ShellText.h"
#include "shell/window/CoolBar.h"
#include "shell/window/WindowShape.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <optional>

namespace fw::shell {

namespace {

constexpr std::array<double, 5> kZoom = {0.75, 0.9, 1.0, 1.2, 1.45};

struct LevelItem {
    CommandName menuItem;  // the View menu's item
    const char* popupItem; // the item of bFont's drop-down
    const char* caption;
    int level;
};
// In menu order, largest first.
constexpr LevelItem kItems[] = {
    {"mLargest", "mpLargest", QT_TRANSLATE_NOOP("Folioweaver", "最大(&G)"), 4},
    {"mLarger", "mpLarger", QT_TRANSLATE_NOOP("Folioweaver", "较大(&L)"), 3},
    {"mMedium", "mpMedium", QT_TRANSLATE_NOOP("Folioweaver", "中等(&M)"), 2},
    {"mSmaller", "mpSmaller", QT_TRANSLATE_NOOP("Folioweaver", "较小(&S)"), 1},
    {"mSmallest", "mpSmallest", QT_TRANSLATE_NOOP("Folioweaver", "最小(&A)"), 0},
};

} // namespace

double FontSizes::ZoomOf(int level) {
    return level >= 0 && level < int(kZoom.size()) ? kZoom[size_t(level)] : 1.0;
}

FontSizes::FontSizes(QWidget* window, BrowserHost& host, Actions& actions, CoolBar& coolBar,
                     WindowShape& shape)
    : host_(host), coolBar_(coolBar), shape_(shape) {
    popup_ = new QMenu(window);
    popup_->setObjectName(QStringLiteral("FontPopupMenu"));
    for (const LevelItem& item : kItems) {
        const int level = item.level;
        actions.Connect(item.menuItem, this, [this, level] { SetFontLevel(level); });
        QAction* popupItem = popup_->addAction(Folioweaver::tr(item.caption));
        popupItem->setObjectName(QString::fromLatin1(item.popupItem));
        connect(popupItem, &QAction::triggered, this, [this, level] { SetFontLevel(level); });
    }
    coolBar.ConnectButton("bFont", [this] { PopUp(); });

    const auto bind = [&](const QKeySequence& keys, int step) {
        auto* shortcut = new QShortcut(keys, window);
        connect(shortcut, &QShortcut::activated, this,
                [this, step] { SetFontLevel(step == 0 ? 2 : std::clamp(level_ + step, 0, 4)); });
    };
    bind(QKeySequence::ZoomIn, +1);
    bind(QKeySequence(Qt::CTRL | Qt::Key_Equal), +1);
    bind(QKeySequence::ZoomOut, -1);
    bind(QKeySequence(Qt::CTRL | Qt::Key_0), 0);

    connect(&host_, &BrowserHost::ViewCreated, this, &FontSizes::Attach);
    if (host_.View()) Attach(host_.View());
}

void FontSizes::Attach(BrowserView* view) {
    // The level holds for every page the view shows; the saved one (which the window's
    // shape read with the interface state) is taken when the first page starts, once the
    // eBook's interface state has been restored.
    connect(view->page(), &QWebEnginePage::loadStarted, this, [this] {
        if (!restored_) RestoreSaved();
        Apply();
    });
    connect(view->page(), &QWebEnginePage::loadFinished, this, &FontSizes::Apply);
}

void FontSizes::RestoreSaved() {
    restored_ = true;
    if (const std::optional<int> saved = shape_.SavedFontLevel()) level_ = *saved;
}

void FontSizes::Apply() {
    BrowserView* view = host_.View();
    if (view && !qFuzzyCompare(view->page()->zoomFactor(), ZoomOf(level_)))
        view->page()->setZoomFactor(ZoomOf(level_));
}

void FontSizes::SetFontLevel(int level) {
    BrowserView* view = host_.View();
    if (!view || !view->HasDocument() || level < 0 || level > 4) return;
    restored_ = true; // the reader's choice stands over the saved one
    level_ = level;
    Apply();
    shape_.NoteFontLevel(level);
}

void FontSizes::PopUp() {
    BrowserView* view = host_.View();
    if (!view || !view->HasDocument()) return;
    QToolButton* button = coolBar_.findChild<QToolButton*>(QStringLiteral("bFont"));
    if (!button) return;
    popup_->popup(button->mapToGlobal(QPoint(0, button->height() + 1)));
}

} // namespace fw::shell
