#pragma once
// A page's compiler options as the options dialog stored them, for every part that reads
// them: the authoring part (the preview's folders) and the form actions (their options
// while authoring).

#include <string>

namespace fw::authoring {
class OptionsModel;
}

namespace fw::shell {

class SettingsStore;

// Lays the page's stored dialog settings over `into` (controls the store does not name
// keep their values). False when the store could not be read: it is set aside and told,
// and `into` stays as it was.
bool LoadPageOptions(SettingsStore& settings, const std::string& page,
                     authoring::OptionsModel& into);

} // namespace fw::shell
