#pragma once
// The settings of the page being authored: the window's way to work on them with failures
// told to the author (the page's key: model/StoredPageOptions).

#include <functional>
#include <string>

class QWidget;

namespace fw {
class Registry;
}

namespace fw::shell {

class SettingsStore;

// Runs work on the window's settings store. A store that cannot be read or written is
// told in an error box naming the file and the fault (and set aside as
// every failing store is); returns false then, or when the store was set aside before.
bool WithPageSettings(SettingsStore& settings, QWidget* parent,
                      const std::function<void(Registry&)>& work);

} // namespace fw::shell
