#pragma once
// The page's context menu, the window's own: only what works in the window. Back, forward
// and refresh; copy and select all (as the eBook allows copying); on a link, copy link,
// which copies the link's stored name below the source folder ("guide/page.htm", never the
// internal URL with the author's build path; an outside link as it is); view source (as
// the eBook allows it), which shows the stored source (SourceViewer). An eBook without
// AllowContextMenu has no menu at all (BrowserView).
//
// The menu ("PageContextMenu") holds the window's actions of those commands, and its own
// "CopyLinkCommand".

#include <QMenu>
#include <QObject>
#include <QPointer>

class QPoint;

namespace fw::shell {

class Actions;
class BrowserHost;
class BrowserView;
class PresentedBook;

class PageContextMenu : public QObject {
    Q_OBJECT
public:
    PageContextMenu(QWidget* window, const PresentedBook& book, BrowserHost& host,
                    Actions& actions);

    // The menu while it is up; nullptr otherwise.
    QMenu* Menu() const { return menu_; }
    // What copy link puts on the clipboard for a link's URL.
    static QString LinkName(const QString& url, const std::string& sourceRoot);

private:
    void Attach(BrowserView* view);
    void Show(const QPoint& at);

    QWidget* window_;
    const PresentedBook& book_;
    BrowserHost& host_;
    Actions& actions_;
    QPointer<QMenu> menu_;
};

} // namespace fw::shell
