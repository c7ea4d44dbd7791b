#include "shell/session/SessionCommands.h"

#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/dialogs/AboutBox.h"
#include "shell/platform/Prompts.h"
#include "shell/session/EBookSession.h"
#include "shell/session/StartupSequence.h"
#include "shell/translation/ShellText.h"

#include <QApplication>
#include <QWidget>

namespace fw::shell {

SessionCommands::SessionCommands(QWidget* window, EBookSession& session, BrowserHost& host,
                                 StartupSequence& startup, Actions& actions)
    : window_(window), session_(session), host_(host), startup_(startup) {
    actions.Connect("mOpen", this, [this] { OpenPage(); });
    actions.Connect("mOpenEBook", this, [this] { startup_.InspectEBook(false); });
    actions.Connect("mClose", this, [this] { Close(); });
    actions.Connect("mAbout", this, [this] { About(); });
}

void SessionCommands::OpenPage() {
    QString chosen =
        CurrentPrompts().OpenFileName(window_, Folioweaver::tr("打开 HTML 文件"),
                                      Folioweaver::tr("HTML 文件 (*.htm *.html)"), QString());
    if (chosen.isEmpty()) return;
    session_.SetCurrentDocument(chosen.toStdString());
    if (BrowserView* view = host_.View()) view->NavigatePage(session_.CurrentDocument());
}

void SessionCommands::Close() {
    const std::string& eBookKey = session_.Keys().eBookKey;
    if ((QApplication::queryKeyboardModifiers() & Qt::ControlModifier) && !eBookKey.empty())
        session_.UseSettings(false, [&](Registry& registry) { registry.DeleteKey(eBookKey); });
    window_->close();
}

void SessionCommands::About() {
    if (QApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
        startup_.InspectEBook(true);
        return;
    }
    AboutBox::Show(window_, reader::BuiltWebHelp(),
                   session_.PresentationMode() ? QString::fromStdString(session_.Signer())
                                               : QString());
}

} // namespace fw::shell
