/*
 * Builds and pops up the page's right-click menu from the window's shared actions. The constructor
 * attaches to the current view and to each later one through ViewCreated. Each ContextMenuWanted
 * builds a new menu. A copy-link item comes first only over a link while copying is allowed; the
 * command items follow, each shown only when visible and allowed.
 */
#include "shell/browsing/PageContextMenu.h"

#include "content/ContentUrl.h"
#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/language/ShellText.h"
#include "shell/model/NavigationRules.h"
#include "shell/model/PresentedBook.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QWebEngineContextMenuRequest>

namespace fw::shell {

PageContextMenu::PageContextMenu(QWidget* window, const PresentedBook& book, BrowserHost& host,
                                 Actions& actions)
    : window_(window), book_(book), host_(host), actions_(actions) {
    connect(&host_, &BrowserHost::ViewCreated, this, &PageContextMenu::Attach);
    // A view made before this object exists sends no ViewCreated, so it is attached here.
    if (host_.View()) Attach(host_.View());
}

void PageContextMenu::Attach(BrowserView* view) {
    connect(view, &BrowserView::ContextMenuWanted, this, &PageContextMenu::Show);
}

QString PageContextMenu::LinkName(const QString& url, const std::string& sourceRoot) {
    const std::string text = DesignUrl(url.toStdString());
    // A URL outside the content scheme is copied as it is. A program link yields its target's
    // name, and any other content URL its location title below the source root.
    if (!text.starts_with(content::kSchemePrefix)) return url;
    if (content::IsProgramLink(text)) return QString::fromStdString(TargetName(text));
    return QString::fromStdString(content::LocationTitle(text, sourceRoot));
}

void PageContextMenu::Show(const QPoint& at) {
    BrowserView* view = host_.View();
    if (!view) return;
    delete menu_;
    menu_ = new QMenu(window_);
    menu_->setObjectName(QStringLiteral("PageContextMenu"));
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    const QWebEngineContextMenuRequest* request = view->lastContextMenuRequest();
    const auto add = [&](CommandName name) {
        QAction* action = actions_.Find(name);
        // The shared action itself is added, so choosing it runs the window's command and its
        // enabled state shows as it stands.
        if (action && action->isVisible() && actions_.Allowed(name)) menu_->addAction(action);
    };
    const bool copying = actions_.Allowed("mCopy");
    if (request && !request->linkUrl().isEmpty() && copying) {
        const QString name = LinkName(request->linkUrl().toString(), book_.Tail().SourceRoot);
        QAction* copyLink = menu_->addAction(Folioweaver::tr("复制链接(&L)"));
        copyLink->setObjectName(QStringLiteral("CopyLinkCommand"));
        connect(copyLink, &QAction::triggered, this,
                [name] { QApplication::clipboard()->setText(name); });
        menu_->addSeparator();
    }
    add("mBack");
    add("mForward");
    add("mRefresh");
    menu_->addSeparator();
    // Copy is offered only when the click request carries selected text.
    if (request && !request->selectedText().isEmpty()) add("mCopy");
    add("mSelectAll");
    add("mSource");
    menu_->popup(at);
}

} // namespace fw::shell
