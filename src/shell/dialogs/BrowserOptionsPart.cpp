#include "shell/dialogs/BrowserOptionsPart.h"

#include "core/RegistryKeys.h"
#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/browser/ContentScheme.h"
#include "shell/dialogs/BrowserOptionsDialog.h"
#include "shell/dialogs/NetworkBar.h"
#include "shell/model/SettingsStore.h"
#include "shell/platform/Prompts.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWidget>

namespace fw::shell {

namespace {
QWebEngineSettings& ProfileSettings(BrowserHost& host) {
    return *host.Profile().Profile()->settings();
}
} // namespace

BrowserOptionsPart::BrowserOptionsPart(QWidget* window, SettingsStore& settings, BrowserHost& host,
                                       Actions& actions, NetworkBar& network)
    : QObject(window), window_(window), settings_(settings), host_(host), network_(network) {
    setObjectName(QStringLiteral("BrowserOptions"));
    // The engine's own options, before the reader's are applied.
    const QWebEngineSettings& engine = ProfileSettings(host_);
    defaults_.showPictures = engine.testAttribute(QWebEngineSettings::AutoLoadImages);
    defaults_.runScripts = engine.testAttribute(QWebEngineSettings::JavascriptEnabled);
    defaults_.smoothScrolling = engine.testAttribute(QWebEngineSettings::ScrollAnimatorEnabled);
    defaults_.standardFont = engine.fontFamily(QWebEngineSettings::StandardFont).toStdString();
    defaults_.fixedFont = engine.fontFamily(QWebEngineSettings::FixedFont).toStdString();
    const int minimum = engine.fontSize(QWebEngineSettings::MinimumFontSize);
    if (minimum >= 0 && minimum <= BrowserOptions::kLargestMinimumFontSize)
        defaults_.minimumFontSize = minimum;
    options_ = defaults_;
    options_.standardFont.clear();
    options_.fixedFont.clear();

    // The saved options are read once the window's settings failures are told (the window
    // makes its first view after its parts).
    connect(&host_, &BrowserHost::ViewCreated, this, [this] {
        if (!loaded_) LoadSaved();
    });
    if (host_.View()) LoadSaved();
    actions.Connect("mOptions", this, [this] { Open(); });
}

void BrowserOptionsPart::LoadSaved() {
    loaded_ = true;
    BrowserOptions saved;
    // A store that cannot be read is told by the window; the engine's options stay.
    if (!settings_.Use(true,
                       [&](Registry& r) { saved = BrowserOptions::Load(r, kBrowserOptionsKey); }))
        return;
    options_ = saved;
    Apply(options_, ProfileSettings(host_));
}

void BrowserOptionsPart::Open() {
    BrowserOptionsDialog dialog(options_, defaults_, window_);
    const reader::NetworkAnswer network = network_.Answer();
    dialog.ShowNetwork(network, network_.ForEBook(), network_.Hosts());
    if (CurrentPrompts().RunDialog(dialog) != QDialog::Accepted) return;
    Choose(dialog.Options());
    if (dialog.Network() != network) network_.Choose(dialog.Network());
}

void BrowserOptionsPart::Choose(const BrowserOptions& options) {
    options_ = options;
    Apply(options_, ProfileSettings(host_));
    settings_.Use(false, [&](Registry& r) { options_.Save(r, kBrowserOptionsKey); });
}

void BrowserOptionsPart::Apply(const BrowserOptions& options, QWebEngineSettings& settings) {
    settings.setAttribute(QWebEngineSettings::AutoLoadImages, options.showPictures);
    settings.setAttribute(QWebEngineSettings::JavascriptEnabled, options.runScripts);
    settings.setAttribute(QWebEngineSettings::ScrollAnimatorEnabled, options.smoothScrolling);
    const auto family = [&](QWebEngineSettings::FontFamily which, const std::string& name) {
        if (name.empty() || !BrowserOptions::UsableFamily(name))
            settings.resetFontFamily(which);
        else
            settings.setFontFamily(which, QString::fromStdString(name));
    };
    family(QWebEngineSettings::StandardFont, options.standardFont);
    family(QWebEngineSettings::FixedFont, options.fixedFont);
    const int size = options.minimumFontSize;
    if (size > 0 && size <= BrowserOptions::kLargestMinimumFontSize)
        settings.setFontSize(QWebEngineSettings::MinimumFontSize, size);
    else
        settings.resetFontSize(QWebEngineSettings::MinimumFontSize);
}

} // namespace fw::shell
