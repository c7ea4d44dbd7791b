#pragma once
// The authoring help: "编译帮助(&M)" (mCHelp) and "技术支持(&S)" (mSup) show the local help
// pages, which lie in the folder "Demoweb/" beside the running program
// (reader/HelpCommands), in the window's browser (read from disk through the content
// scheme, like a previewed page); the options dialog's help button shows the help page of
// its page there too. "Folioweaver 主页(&W)" (mFolioweaverHome) opens the product's web
// site with the desktop's browser; a build without a site has no such item.

#include <QObject>
#include <QString>

#include <string>

namespace fw::shell {

class Actions;
class BrowserHost;
class PresentedBook;

class AuthoringHelp : public QObject {
    Q_OBJECT
public:
    AuthoringHelp(const PresentedBook& book, BrowserHost& host, Actions& actions);

    // The folder of the local help pages: "Demoweb/" in the running program's folder.
    std::string LocalHelpFolder() const;
    // Shows a page of that folder ("index.htm") in the window's browser.
    void ShowHelpPage(const QString& page);

private:
    const PresentedBook& book_;
    BrowserHost& host_;
};

} // namespace fw::shell
