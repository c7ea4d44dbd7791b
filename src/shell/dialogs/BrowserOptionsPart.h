#pragma once
// The browser's options command (mOptions, View > Options) and the options it applies: the
// reader's options (model/BrowserOptions, program-wide in the Registry) are read when the
// window's first view is made and applied to the window's profile, whose settings every
// browser of the window (the view, and the hidden pages) takes. The command shows the
// dialog (TfBrowserOptions); OK applies the options at once and keeps them for the next
// start, Cancel changes nothing. The dialog also shows whether the eBook's pages may reach
// the network; a changed answer goes to the network bar (NetworkBar::Choose), which keeps
// it for the eBook. A child of the window ("BrowserOptions").

#include "shell/model/BrowserOptions.h"

#include <QObject>

class QWebEngineSettings;
class QWidget;

namespace fw::shell {

class Actions;
class BrowserHost;
class SettingsStore;
class NetworkBar;

class BrowserOptionsPart : public QObject {
    Q_OBJECT
public:
    BrowserOptionsPart(QWidget* window, SettingsStore& settings, BrowserHost& host,
                       Actions& actions, NetworkBar& network);

    // The options in force.
    const BrowserOptions& Options() const { return options_; }
    // The engine's own options, with its font families named.
    const BrowserOptions& Defaults() const { return defaults_; }

    // The dialog; OK applies and keeps what the reader chose.
    void Open();
    // `options` in force in the window and kept for the reader.
    void Choose(const BrowserOptions& options);

    // The options on `settings` (an empty family is the engine's own).
    static void Apply(const BrowserOptions& options, QWebEngineSettings& settings);

private:
    void LoadSaved();

    QWidget* window_;
    SettingsStore& settings_;
    BrowserHost& host_;
    NetworkBar& network_;
    BrowserOptions options_;
    BrowserOptions defaults_;
    bool loaded_ = false;
};

} // namespace fw::shell
