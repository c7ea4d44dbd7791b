#pragma once
// The folder the reader last chose a file or folder in, kept for every eBook and the
// authoring window (the string "ChooserFolder" of kReaderInterfaceKey), so that the file
// and folder choosers start there again after a restart. Plain C++; the window part
// (window/KeptChooserFolder) reads and writes it, the choosers (platform/FileChoosers) decide
// whether it is still a folder to start in.

#include "core/Registry.h"

#include <string>

namespace fw::shell {

struct ChooserFolderSetting {
    // The folder kept; empty when none is (or the value is no string). Throws
    // RegistryError when the store cannot be used.
    static std::string Load(const Registry& registry);
    // Throws RegistryError when the store cannot be used.
    static void Save(Registry& registry, const std::string& folder);
};

} // namespace fw::shell
