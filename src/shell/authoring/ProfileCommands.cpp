/*
 * Exports, imports and renews the stored profile of the current page, and sets the enabled state
 * of these three items each time the Utilities menu opens. Each command finds the page's key with
 * PageProfileKey and works through WithPageSettings, so store failures are shown there. Other
 * exceptions from the profile functions are caught inside the work and shown afterwards, once the
 * busy cursor is gone. Import emits Imported only after a profile was written.
 */
#include "shell/authoring/ProfileCommands.h"

#include "authoring/CompilePage.h"
#include "authoring/Profiles.h"
#include "core/Registry.h"
#include "shell/actions/Actions.h"
#include "shell/authoring/PageSettings.h"
#include "shell/language/ErrorText.h"
#include "shell/language/ShellText.h"
#include "shell/model/PresentedBook.h"
#include "shell/model/SettingsStore.h"
#include "shell/model/StoredPageOptions.h"
#include "shell/platform/FileChoosers.h"
#include "shell/platform/Prompts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace fw::shell {

namespace {

const char* const kProfileFilter = QT_TRANSLATE_NOOP("Folioweaver", "Folioweaver 方案 (*.fwp)");

// The busy cursor for as long as a command works.
class BusyCursor {
public:
    // Qt stacks override cursors, so each constructor is matched by exactly one restore in the
    // destructor; copying is deleted so no copy restores a second time.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

ProfileCommands::ProfileCommands(QWidget* window, const PresentedBook& book,
                                 SettingsStore& settings, Actions& actions)
    : window_(window), book_(book), settings_(settings), actions_(actions) {
    actions.Connect("mExport", this, [this] { Export(); });
    actions.Connect("mImport", this, [this] { Import(); });
    actions.Connect("mRegenId", this, [this] { RenewId(); });
    // The items are recomputed whenever the menu is about to show rather than kept current; with
    // no such action or menu, nothing is connected.
    if (QAction* utilities = actions.Find("mUtilities"); utilities && utilities->menu())
        connect(utilities->menu(), &QMenu::aboutToShow, this, [this] { UpdateItems(); });
}

void ProfileCommands::UpdateItems() {
    bool exportable = false, renewable = false;
    const std::string& page = book_.CurrentDocument();
    // With no page or in presentation mode, export and renew stay off. Export needs the page's
    // options key to exist, renew needs a profile id that reads back, and import needs only an
    // open page, in presentation mode or not.
    if (!page.empty() && !book_.PresentationMode()) {
        const std::string key = authoring::PageProfileKey(page);
        settings_.Use(true, [&](Registry& registry) {
            exportable =
                registry.KeyExists(key + "\\" + std::string(authoring::kProfileOptionsKey));
            renewable = authoring::ReadProfileId(registry, key).has_value();
        });
    }
    actions_.Find("mImport")->setEnabled(!page.empty());
    actions_.Find("mExport")->setEnabled(exportable);
    actions_.Find("mRegenId")->setEnabled(renewable);
}

void ProfileCommands::Export() {
    const std::string& page = book_.CurrentDocument();
    if (page.empty() || !actions_.Allowed("mExport")) return;
    const QString file = ChooseSaveFile(window_, Folioweaver::tr("保存 eBook 配置导出文件"),
                                        Folioweaver::tr(kProfileFilter), QStringLiteral("fwp"));
    // An empty name means the chooser was cancelled.
    if (file.isEmpty()) return;
    QString failure;
    {
        // The cursor is restored when this block ends, before any error box appears.
        BusyCursor busy;
        WithPageSettings(settings_, window_, [&](Registry& registry) {
            // RegistryError is rethrown so WithPageSettings reports the store failure; any other
            // std::exception is only recorded, and the store use still counts as done.
            try {
                authoring::ExportProfile(registry, authoring::PageProfileKey(page),
                                         file.toStdString());
            } catch (const RegistryError&) {
                throw;
            } catch (const std::exception& error) {
                failure = ErrorText(error);
            }
        });
    }
    if (!failure.isEmpty()) CurrentPrompts().Error(window_, failure);
}

void ProfileCommands::Import() {
    const std::string& page = book_.CurrentDocument();
    if (page.empty() || !actions_.Allowed("mImport")) return;
    const QString file = ChooseOpenFile(window_, Folioweaver::tr("打开 eBook 配置导出文件"),
                                        Folioweaver::tr(kProfileFilter), QString());
    if (file.isEmpty()) return;
    QString failure;
    bool imported = false;
    {
        BusyCursor busy;
        WithPageSettings(settings_, window_, [&](Registry& registry) {
            try {
                // The whole file is read and checked before anything is written.
                authoring::ImportProfile(registry, authoring::PageProfileKey(page),
                                         file.toStdString());
                // Set only after ImportProfile returns, so Imported is emitted only for a profile
                // that was written.
                imported = true;
            } catch (const RegistryError&) {
                throw;
            } catch (const std::exception& error) {
                failure = ErrorText(error);
            }
        });
    }
    if (!failure.isEmpty()) CurrentPrompts().Error(window_, failure);
    if (imported) emit Imported();
}

void ProfileCommands::RenewId() {
    const std::string& page = book_.CurrentDocument();
    if (page.empty() || !actions_.Allowed("mRegenId")) return;
    // Asks first; a No answer leaves the stored identifier as it was.
    if (!CurrentPrompts().WarnYesNo(window_,
                                    Folioweaver::tr("你确定要在编译的文件重新显示标识符吗?")))
        return;
    WithPageSettings(settings_, window_, [&](Registry& registry) {
        authoring::RenewProfileId(registry, authoring::PageProfileKey(page));
    });
}

} // namespace fw::shell
