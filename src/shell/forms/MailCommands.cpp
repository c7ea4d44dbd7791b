/*
 * Connects the Mail and News commands to the desktop's URL handlers and builds the mail button's
 * drop-down menu. The menu's items copy the commands' captions and trigger the commands by name.
 */
#include "shell/forms/MailCommands.h"

#include "shell/actions/Actions.h"
#include "shell/language/ShellText.h"
#include "shell/platform/Desktop.h"
#include "shell/platform/Prompts.h"
#include "shell/window/CoolBar.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

namespace fw::shell {

namespace {

struct PopupItem {
    const char* name;    // the item of the drop-down menu
    CommandName command; // the command it triggers, whose caption it carries
};

// Items are built in this order, each paired with the command whose caption it copies.
constexpr PopupItem kItems[] = {{"mpMail", "mMail"}, {"mpNews", "mNews"}};

} // namespace

MailCommands::MailCommands(QWidget* window, Actions& actions, CoolBar& coolBar)
    : QObject(window), window_(window), coolBar_(coolBar) {
    actions.Connect("mMail", this, [this] { OpenMail(); });
    actions.Connect("mNews", this, [this] { OpenNews(); });
    popup_ = new QMenu(window);
    popup_->setObjectName(QStringLiteral("MailPopupMenu"));
    for (const PopupItem& item : kItems) {
        QAction* command = actions.Find(item.command);
        // A command that Find cannot find still gets an item, with an empty caption.
        QAction* popupItem = popup_->addAction(command ? command->text() : QString());
        popupItem->setObjectName(QString::fromLatin1(item.name));
        // The item triggers its command by name through `actions`, so the QAction found above
        // supplies only the caption.
        connect(popupItem, &QAction::triggered, this,
                [&actions, name = item.command] { actions.Trigger(name); });
    }
    coolBar.ConnectButton("bMail", [this] { PopUp(); });
}

void MailCommands::OpenMail() {
    CurrentDesktop().OpenUrl(QUrl(QStringLiteral("mailto:")));
}

void MailCommands::OpenNews() {
    const QString scheme = QStringLiteral("news");
    // The news URL is tried only when the desktop reports a handler for the scheme; no handler, or
    // a failed open, shows the error.
    if (CurrentDesktop().HasUrlHandler(scheme) &&
        CurrentDesktop().OpenUrl(QUrl(scheme + QLatin1Char(':'))))
        return;
    CurrentPrompts().Error(window_, Folioweaver::tr("Newsreader not available or configured"));
}

void MailCommands::PopUp() {
    // The button is looked up by object name on each pop-up; without it nothing opens.
    QToolButton* button = coolBar_.findChild<QToolButton*>(QStringLiteral("bMail"));
    if (!button) return;
    // The menu opens left-aligned one pixel below the button's lower edge, mapped to screen
    // coordinates.
    popup_->popup(button->mapToGlobal(QPoint(0, button->height() + 1)));
}

} // namespace fw::shell
