#pragma once
// The Utilities menu ("实用程序(&U)", mUtilities) of the authoring window: the settings of
// the page being previewed, and the identifier its eBooks carry, exported to a profile file
// (".fwp", mExport) and imported from one (mImport), and the identifier renewed (mRegenId).
// The items are enabled as the menu drops down: import with a page open, export when the
// page has stored settings, renew when it has an identifier. A profile that cannot be read
// whole is told and changes nothing.

#include <QObject>

#include <string>

class QWidget;

namespace fw::shell {

class Actions;
class PresentedBook;
class SettingsStore;

class ProfileCommands : public QObject {
    Q_OBJECT
public:
    ProfileCommands(QWidget* window, const PresentedBook& book, SettingsStore& settings,
                    Actions& actions);

    void Export();
    void Import();
    void RenewId();
    // Enables the three items for the page now open.
    void UpdateItems();

signals:
    // A profile was imported over the page's settings.
    void Imported();

private:
    QWidget* window_;
    const PresentedBook& book_;
    SettingsStore& settings_;
    Actions& actions_;
};

} // namespace fw::shell
