/*
 * Wires the help commands: the help and support items open pages of the local help folder in the
 * browser view, and the home item opens the product web site through the desktop; ShowHelpPage
 * also serves page names handed to it directly.
 */
#include "shell/authoring/HelpCommands.h"

#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/platform/Desktop.h"
#include "shell/session/EBookSession.h"

#include <QUrl>

namespace fw::shell {

HelpCommands::HelpCommands(EBookSession& session, BrowserHost& host, Actions& actions)
    : session_(session), host_(host) {
    actions.Connect("mCHelp", this, [this] { ShowHelpPage(QStringLiteral("index.htm")); });
    actions.Connect("mSup", this, [this] { ShowHelpPage(QStringLiteral("support.htm")); });
    actions.Connect("mFolioweaverHome", this,
                    [] { CurrentDesktop().OpenUrl(QUrl(QString::fromLatin1(kProductWebSite))); });
}

std::string HelpCommands::LocalHelpFolder() const {
    return session_.RunningFolder() + "/Demoweb";
}

// Does nothing for an empty name, in presentation mode, or when the host has no view; otherwise it
// navigates to RunningFolder + "/Demoweb/" + page, e.g. ".../Demoweb/index.htm".
void HelpCommands::ShowHelpPage(const QString& page) {
    if (page.isEmpty() || session_.PresentationMode()) return;
    if (BrowserView* view = host_.View())
        view->NavigatePage(LocalHelpFolder() + "/" + page.toStdString());
}

} // namespace fw::shell
