#include "shell/model/SettingsStore.h"

namespace fw::shell {

bool SettingsStore::Use(bool reading, const std::function<void(Registry&)>& work) {
    if (setAside_) return false;
    try {
        work(registry_);
        return true;
    } catch (const RegistryError& error) {
        setAside_ = true;
        if (failure_) failure_(reading, error.what());
        return false;
    }
}

} // namespace fw::shell
