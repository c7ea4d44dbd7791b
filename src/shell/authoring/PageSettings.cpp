#include "shell/authoring/PageSettings.h"

#include "core/Registry.h"
#include "shell/language/ShellText.h"
#include "shell/model/SettingsStore.h"
#include "shell/platform/Prompts.h"

namespace fw::shell {

bool WithPageSettings(SettingsStore& settings, QWidget* parent,
                      const std::function<void(Registry&)>& work) {
    std::string failure;
    const bool done = settings.Use(false, [&](Registry& registry) {
        try {
            work(registry);
        } catch (const RegistryError& error) {
            failure = error.what();
            throw;
        }
    });
    if (!done)
        CurrentPrompts().Error(parent, failure.empty()
                                           ? Folioweaver::tr("The settings store cannot be used: "
                                                             "the page's settings are not read or "
                                                             "saved until the program starts "
                                                             "again.")
                                           : QString::fromStdString(failure));
    return done;
}

} // namespace fw::shell
