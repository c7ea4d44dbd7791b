#include "core/FolderContainment.h"

#include <filesystem>
#include <system_error>

namespace fw {

std::optional<std::string> RealPathInside(std::string_view folder, std::string_view path) {
    namespace fs = std::filesystem;
    if (folder.empty() || path.empty()) return std::nullopt;
    std::error_code ec;
    const fs::path root = fs::canonical(fs::path(std::string(folder)), ec);
    if (ec || !fs::is_directory(root, ec)) return std::nullopt;
    fs::path candidate{std::string(path)};
    if (candidate.is_relative()) candidate = root / candidate;
    const fs::path real = fs::weakly_canonical(candidate, ec);
    if (ec) return std::nullopt;
    // Compared by whole components: "/books/site" holds "/books/site/a", not "/books/sitex".
    auto r = root.begin();
    auto p = real.begin();
    for (; r != root.end(); ++r, ++p) {
        if (p == real.end() || *p != *r) return std::nullopt;
    }
    if (p == real.end()) return std::nullopt; // the folder itself
    for (; p != real.end(); ++p)
        if (p->empty() || *p == "." || *p == "..") return std::nullopt;
    return real.string();
}

} // namespace fw
