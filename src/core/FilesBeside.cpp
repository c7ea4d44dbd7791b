#include "core/FilesBeside.h"

#include "core/FileId.h"
#include "core/FolderContainment.h"
#include "core/SettingsStoreFiles.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <system_error>
#include <vector>

namespace fw {

namespace {

// The home folders of the password database and $HOME.
std::vector<std::string> HomeFolders() {
    std::vector<std::string> homes;
    if (const char* home = std::getenv("HOME"); home && *home) homes.emplace_back(home);
    // The database's iteration has one position per process.
    static std::mutex lock;
    std::lock_guard guard(lock);
    ::setpwent();
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    while (::getpwent_r(&entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        if (found->pw_dir && *found->pw_dir) homes.emplace_back(found->pw_dir);
    }
    ::endpwent();
    return homes;
}

bool IsHidden(const std::filesystem::path& step) {
    const std::string s = step.string();
    return s.starts_with('.') && s != "." && s != "..";
}

} // namespace

bool FolderLendsFiles(std::string_view folder) {
    if (folder.empty()) return false;
    const std::optional<FileId> id = IdentifyFile(std::string(folder));
    if (!id) return false;
    if (IdentifyFile("/") == id) return false;
    for (const std::string& home : HomeFolders())
        if (IdentifyFile(home) == id) return false;
    return true;
}

bool HasHiddenStep(std::string_view relative) {
    std::string path(relative);
    for (char& c : path)
        if (c == '\\') c = '/';
    for (const std::filesystem::path& step : std::filesystem::path(path))
        if (IsHidden(step)) return true;
    return false;
}

std::optional<std::string> RealPathBesideEBook(std::string_view folder, std::string_view relative) {
    namespace fs = std::filesystem;
    std::string rel(relative);
    for (char& c : rel)
        if (c == '\\') c = '/';
    while (!rel.empty() && rel.front() == '/')
        rel.erase(0, 1);
    if (rel.empty() || HasHiddenStep(rel) || !FolderLendsFiles(folder)) return std::nullopt;
    const std::optional<std::string> real = RealPathInside(folder, rel);
    if (!real) return std::nullopt;
    // Where the links really lead: no hidden step there either.
    std::error_code ec;
    const fs::path root = fs::canonical(fs::path(std::string(folder)), ec);
    if (ec || HasHiddenStep(fs::path(*real).lexically_relative(root).string())) return std::nullopt;
    // The settings store, by identity (whatever name leads to it) and by place.
    if (const std::optional<FileId> id = IdentifyFile(*real); id && IsSettingsStoreFile(*id))
        return std::nullopt;
    const fs::path placed(*real);
    if (const std::optional<FileId> parent = IdentifyFile(placed.parent_path().string());
        parent && IsSettingsStorePlace(*parent, placed.filename().string()))
        return std::nullopt;
    return real;
}

} // namespace fw
