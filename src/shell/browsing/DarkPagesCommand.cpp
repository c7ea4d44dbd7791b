#include "shell/browsing/DarkPagesCommand.h"

#include "shell/actions/Actions.h"
#include "shell/browser/BrowserHost.h"
#include "shell/browser/BrowserView.h"
#include "shell/browser/ContentScheme.h"
#include "shell/browser/DarkPages.h"
#include "shell/language/ShellText.h"
#include "shell/model/DarkPagesSetting.h"
#include "shell/model/SettingsStore.h"
#include "shell/platform/Desktop.h"

#include <QAction>
#include <QWidget>

namespace fw::shell {

DarkPagesCommand::DarkPagesCommand(QWidget* window, SettingsStore& settings, BrowserHost& host,
                                   Actions& actions)
    : QObject(window), settings_(settings), host_(host), actions_(actions),
      dark_(std::make_unique<DarkPages>(host.Profile().Profile())) {
    setObjectName(QStringLiteral("DarkPagesCommand"));
    if (QAction* action = actions_.Find("mDarkPages")) {
        const QString description =
            Folioweaver::tr("Shows every page with a dark background and light text");
        action->setStatusTip(description);
        action->setWhatsThis(description);
    }
    actions_.Connect("mDarkPages", this, [this] {
        if (QAction* action = actions_.Find("mDarkPages")) Choose(action->isChecked());
    });
    // The choice is read once the window tells settings failures (the window makes its
    // first view after its parts), before the view's first page; every later view takes
    // the page background.
    connect(&host_, &BrowserHost::ViewCreated, this, [this](BrowserView* view) {
        if (!loaded_)
            LoadSaved();
        else
            dark_->ApplyTo(view->page());
    });
    if (host_.View()) LoadSaved();
}

DarkPagesCommand::~DarkPagesCommand() = default;

bool DarkPagesCommand::On() const {
    return dark_->On();
}

void DarkPagesCommand::LoadSaved() {
    loaded_ = true;
    std::optional<bool> saved;
    settings_.Use(true, [&](Registry& r) { saved = DarkPagesSetting::Load(r); });
    Apply(saved ? *saved : CurrentDesktop().PrefersDarkColours());
}

void DarkPagesCommand::Choose(bool on) {
    Apply(on);
    settings_.Use(false, [&](Registry& r) { DarkPagesSetting::Save(r, on); });
}

void DarkPagesCommand::Apply(bool on) {
    dark_->Set(on);
    if (QAction* action = actions_.Find("mDarkPages")) action->setChecked(on);
    if (BrowserView* view = host_.View()) dark_->ApplyTo(view->page());
}

} // namespace fw::shell
