#pragma once
// The bridge between the program's own page script and C++: the script runs in an
// isolated world of every document (the page's own scripts do not see it) and talks to
// one object, "fwHost", over Qt WebChannel.
//
// Whatever calls the bridge gets what a page's own links can do and no more: it takes the
// name of a special link, and only names of the table; never a path, a program or a
// command. Posted forms will come over the same bridge, held to the same rule.

#include <QObject>
#include <QString>

class QWebEnginePage;

namespace fw::shell {

class PageBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Publishes the bridge to `page` and installs the page scripts (the page's external
    // object, and the catcher of clicks on special links) in every document it loads.
    void InstallOn(QWebEnginePage* page);

public slots:
    // Called by the page script with the special link name a click ended on.
    void specialLink(const QString& name);

signals:
    // A special link's name ("#FWBACK" ...), clicked in the page.
    void SpecialLinkClicked(const QString& name);
};

} // namespace fw::shell
