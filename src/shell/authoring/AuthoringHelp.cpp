/*
 * Connects the help commands so that they show local help pages in the window's browser, and
 * connects the web home item to the desktop's browser.
 */
#include "shell/authoring/AuthoringHelp.h"

#include "reader/HelpCommands.h"
#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/model/PresentedBook.h"
#include "shell/platform/Desktop.h"

#include <QAction>
#include <QUrl>

namespace fw::shell {

AuthoringHelp::AuthoringHelp(const PresentedBook& book, BrowserHost& host, Actions& actions)
    : book_(book), host_(host) {
    actions.Connect("mCHelp", this,
                    [this] { ShowHelpPage(QString::fromUtf8(reader::kAuthoringHelpPage)); });
    actions.Connect("mSup", this,
                    [this] { ShowHelpPage(QString::fromUtf8(reader::kSupportPage)); });
    // The web help is read once. The lambda holds its own copy, and the handler checks `offered`
    // again even after the item has been hidden.
    const reader::WebHelp web = reader::BuiltWebHelp();
    if (QAction* home = actions.Find("mFolioweaverHome"); home && !web.offered)
        home->setVisible(false);
    actions.Connect("mFolioweaverHome", this, [web] {
        if (web.offered) CurrentDesktop().OpenUrl(QUrl(QString::fromStdString(web.home)));
    });
}

std::string AuthoringHelp::LocalHelpFolder() const {
    return reader::LocalHelpFolder(book_.Program().file);
}

void AuthoringHelp::ShowHelpPage(const QString& page) {
    // Nothing happens for an empty name, in presentation mode, or while the host has no view yet.
    if (page.isEmpty() || book_.PresentationMode()) return;
    if (BrowserView* view = host_.View())
        view->NavigatePage(reader::LocalHelpPage(book_.Program().file, page.toStdString()));
}

} // namespace fw::shell
