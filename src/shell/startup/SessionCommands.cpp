/*
 * Connects four named actions to this object's commands when it is built, and each command works
 * on the book, settings, browser host and startup sequence it was given. Opening another eBook and
 * the about command with Ctrl held both go through StartupSequence::InspectEBook, and only the
 * Ctrl variant asks for the catalog list.
 */
#include "shell/startup/SessionCommands.h"

#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/dialogs/AboutBox.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/platform/FileChoosers.h"
#include "shell/platform/Prompts.h"
#include "shell/startup/StartupSequence.h"

#include <QApplication>
#include <QWidget>

namespace fw::shell {

SessionCommands::SessionCommands(QWidget* window, PresentedBook& book, SettingsStore& settings,
                                 BrowserHost& host, StartupSequence& startup, Actions& actions)
    : window_(window), book_(book), settings_(settings), host_(host), startup_(startup) {
    actions.Connect("mOpen", this, [this] { OpenPage(); });
    // False means no file list is written; About with Ctrl held passes true.
    actions.Connect("mOpenEBook", this, [this] { startup_.InspectEBook(false); });
    actions.Connect("mClose", this, [this] { Close(); });
    actions.Connect("mAbout", this, [this] { About(); });
}

void SessionCommands::OpenPage() {
    QString chosen = ChooseOpenFile(window_, Folioweaver::tr("打开 HTML 文件"),
                                    Folioweaver::tr("HTML 文件 (*.htm *.html)"), QString());
    // A cancelled dialog gives an empty string, and nothing changes.
    if (chosen.isEmpty()) return;
    book_.SetCurrentDocument(chosen.toStdString());
    // The document is recorded even without a view; navigation uses the name read back from the
    // book.
    if (BrowserView* view = host_.View()) view->NavigatePage(book_.CurrentDocument());
}

void SessionCommands::Close() {
    const std::string& eBookKey = book_.Keys().eBookKey;
    // The keys are read when the command runs, not taken from the triggering event, and settings
    // are deleted only when the book has an eBook key.
    if ((QApplication::queryKeyboardModifiers() & Qt::ControlModifier) && !eBookKey.empty()) {
        settings_.Use(false, [&](Registry& registry) { registry.DeleteKey(eBookKey); });
        emit EBookSettingsDeleted();
    }
    // Closing comes last, so the deletion and the signal finish before the window goes.
    window_->close();
}

void SessionCommands::About() {
    if (QApplication::queryKeyboardModifiers() & Qt::ControlModifier) {
        startup_.InspectEBook(true);
        return;
    }
    // The signer is shown only in presentation mode; otherwise an empty string is passed.
    AboutBox::Show(window_, reader::BuiltWebHelp(),
                   book_.PresentationMode() ? QString::fromStdString(book_.Signer()) : QString());
}

} // namespace fw::shell
