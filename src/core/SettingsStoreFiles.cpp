#include "core/SettingsStoreFiles.h"

#include "core/Registry.h"

#include <filesystem>
#include <system_error>

namespace fw {

namespace {

constexpr std::string_view kCompanions[] = {"", "-wal", "-shm", "-journal"};

} // namespace

std::vector<std::string> SettingsStoreFiles() {
    namespace fs = std::filesystem;
    const std::string store = Registry::DefaultFile();
    std::vector<std::string> bases{store};
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(fs::absolute(store, ec), ec);
    if (!ec && real.string() != store) bases.push_back(real.string());
    std::vector<std::string> files;
    for (const std::string& base : bases)
        for (std::string_view suffix : kCompanions)
            files.push_back(base + std::string(suffix));
    return files;
}

bool IsSettingsStoreFile(const FileId& id) {
    for (const std::string& file : SettingsStoreFiles())
        if (IdentifyFile(file) == id) return true;
    return false;
}

bool IsSettingsStorePlace(const FileId& folder, std::string_view name) {
    namespace fs = std::filesystem;
    for (const std::string& file : SettingsStoreFiles()) {
        const fs::path path(file);
        if (path.filename() != name) continue;
        const fs::path parent = path.parent_path();
        if (IdentifyFile(parent.empty() ? std::string(".") : parent.string()) == folder)
            return true;
    }
    return false;
}

} // namespace fw
