#pragma once
// The browser commands of the menus, tool bar, special links and keys: back (to the main
// page when there is no earlier page), forward, home, stop (only while loading), refresh,
// copy (when the eBook allows it) and select all. Each is connected to its action. An eBook's
// main page is the eBook's choice: it is shown as a page the eBook named (ShowNamedPage).

#include <QObject>

namespace fw::shell {

class Actions;
class BrowserHost;
class BrowserView;
class PresentedBook;

class BrowserCommands : public QObject {
    Q_OBJECT
public:
    BrowserCommands(const PresentedBook& book, BrowserHost& host, Actions& actions);

    void Back();
    void Forward();
    void Home();
    void Stop();
    void Refresh();
    void Copy();
    void SelectAll();

private:
    void ShowHome(BrowserView& view);

    const PresentedBook& book_;
    BrowserHost& host_;
    Actions& actions_;
};

} // namespace fw::shell
