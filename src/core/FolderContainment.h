#pragma once
// Whether a path really lies inside a folder. A lexical test ("a/../b", "Sitex" against
// "Site") is not enough once the disk is involved: a symbolic link inside the folder may
// lead anywhere. Both sides are resolved on the disk first.

#include <optional>
#include <string>
#include <string_view>

namespace fw {

// The real path of `path` (symbolic links and "." / ".." steps resolved for every part
// that exists; a missing tail is kept as written, normalised) when it lies strictly inside
// the real folder of `folder`; nothing otherwise, also when `folder` does not exist or is
// not a folder. A relative `path` is read below `folder`.
std::optional<std::string> RealPathInside(std::string_view folder, std::string_view path);

} // namespace fw
