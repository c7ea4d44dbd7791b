#pragma once
// SettingsStore: the window's way to the settings store (the Registry). A store that cannot
// be used is set aside for the rest of the window's life and told once; the window goes on
// without its saved state.
//
// Plain C++: no widgets. Used on the window's thread only.

#include "core/Registry.h"

#include <functional>
#include <string>
#include <utility>

namespace fw::shell {

class SettingsStore {
public:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Told when the store fails: `reading` whether a read failed, and the store's message
    // naming the file and the fault.
    using Failure = std::function<void(bool reading, const std::string& message)>;
    void OnFailure(Failure failure) { failure_ = std::move(failure); }
    // Runs work on the store. A store that cannot be used is set aside (the failure is told
    // once). Returns false when the work did not run to its end.
    bool Use(bool reading, const std::function<void(Registry&)>& work);

private:
    Registry registry_;
    bool setAside_ = false;
    Failure failure_;
};

} // namespace fw::shell
