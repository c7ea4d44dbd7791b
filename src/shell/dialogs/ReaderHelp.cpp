/*
 * Binds the Help menu's user-help and help-contents commands to this object. User help opens the
 * build's web address with the desktop's handler. Contents asks reader::DecideHelpContents what
 * the eBook's help setting calls for, then carries out that decision by a message box, a page in
 * the window, the desktop's handler or the status line. The object holds references to the window,
 * book, host, actions and status bar.
 */
#include "shell/dialogs/ReaderHelp.h"

#include "core/PathOps.h"
#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/language/PlainTexts.h"
#include "shell/model/PresentedBook.h"
#include "shell/platform/Desktop.h"
#include "shell/platform/Prompts.h"
#include "shell/window/StatusBarPart.h"

#include <QUrl>
#include <QWidget>

namespace fw::shell {

ReaderHelp::ReaderHelp(QWidget* window, const PresentedBook& book, BrowserHost& host,
                       Actions& actions, StatusBarPart& statusBar, reader::WebHelp web)
    : window_(window), book_(book), host_(host), actions_(actions), statusBar_(statusBar),
      web_(std::move(web)) {
    // The command is withdrawn once, here, so a build without web help never offers it.
    if (!web_.offered) actions.Withdraw("mUserHelp");
    actions.Connect("mUserHelp", this, [this] { UserHelp(); });
    actions.Connect("mHelpContents", this, [this] { Contents(); });
}

void ReaderHelp::UserHelp() {
    // UserHelp is public and may be called directly, so both the build's offer and the eBook's
    // permission are checked again.
    if (web_.offered && actions_.Allowed("mUserHelp"))
        CurrentDesktop().OpenUrl(QUrl(QString::fromStdString(web_.userHelp)));
}

void ReaderHelp::Contents() {
    const OptionsRecord* options = book_.Options();
    // The decision gets the presentation mode, whether standard help is set, the help file name
    // (empty without options), the source root, the eBook's folder, and a lookup in the eBook's
    // catalog.
    const reader::HelpContents contents = reader::DecideHelpContents(
        book_.PresentationMode(), options && options->StandardHelp,
        options ? options->HelpFile : std::string(), book_.Tail().SourceRoot,
        FolderPart(book_.EBookPath()),
        [this](std::string_view path) { return book_.Catalog().Contains(path); });
    using Kind = reader::HelpContents::Kind;
    switch (contents.kind) {
    case Kind::Message:
        CurrentPrompts().Message(window_, PlainText(contents.text));
        break;
    case Kind::Nothing:
        break;
    case Kind::ShowPage:
        // Without a browser view, the stored help page is not shown.
        if (BrowserView* view = host_.View()) view->NavigatePage(contents.target);
        break;
    case Kind::OpenFile:
        CurrentDesktop().OpenUrl(QUrl::fromLocalFile(QString::fromStdString(contents.target)));
        break;
    case Kind::Missing:
        statusBar_.SetStatusText(QString::fromStdString(contents.text));
        break;
    }
}

} // namespace fw::shell
