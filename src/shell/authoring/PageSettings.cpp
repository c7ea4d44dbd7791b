/*
 * Wraps one use of the settings store so that a failure reaches the author in an error box.
 */
#include "shell/authoring/PageSettings.h"

#include "core/Registry.h"
#include "shell/language/ErrorText.h"
#include "shell/language/ShellText.h"
#include "shell/model/SettingsStore.h"
#include "shell/platform/Prompts.h"

namespace fw::shell {

bool WithPageSettings(SettingsStore& settings, QWidget* parent,
                      const std::function<void(Registry&)>& work) {
    QString failure;
    // A RegistryError is turned into text and rethrown so that Use reports the failure. When Use
    // fails with no such text recorded, as for a store already set aside, the generic message is
    // shown; the parent is the window or an open dialog, so the box shows over it.
    const bool done = settings.Use(false, [&](Registry& registry) {
        try {
            work(registry);
        } catch (const RegistryError& error) {
            failure = ErrorText(error);
            throw;
        }
    });
    if (!done)
        CurrentPrompts().Error(parent, failure.isEmpty()
                                           ? Folioweaver::tr("The settings store cannot be used: "
                                                             "the page's settings are not read or "
                                                             "saved until the program starts "
                                                             "again.")
                                           : failure);
    return done;
}

} // namespace fw::shell
