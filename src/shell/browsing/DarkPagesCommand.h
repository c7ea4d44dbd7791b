#pragma once
// View > Dark pages (mDarkPages, checked while on): every page of the window dark at once
// (browser/DarkPages on the window's profile: the view's page, its frames, the pages
// opened later, the authoring preview), kept for the reader in the Registry
// (model/DarkPagesSetting). Before the reader ever chose, the window follows the desktop's
// colour scheme (Desktop::PrefersDarkColours). A kiosk eBook has no menu, and its pages
// follow the reader's choice all the same. A child of the window ("DarkPagesCommand").

#include <QObject>

#include <memory>

class QWidget;

namespace fw::shell {

class Actions;
class BrowserHost;
class DarkPages;
class SettingsStore;

class DarkPagesCommand : public QObject {
    Q_OBJECT
public:
    DarkPagesCommand(QWidget* window, SettingsStore& settings, BrowserHost& host, Actions& actions);
    ~DarkPagesCommand() override;

    bool On() const;
    // The reader's choice: dark pages on or off at once, kept for the next start.
    void Choose(bool on);

private:
    void LoadSaved();
    void Apply(bool on);

    SettingsStore& settings_;
    BrowserHost& host_;
    Actions& actions_;
    std::unique_ptr<DarkPages> dark_;
    bool loaded_ = false;
};

} // namespace fw::shell
