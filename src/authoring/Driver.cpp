#include "authoring/Driver.h"

#include "core/IconImage.h"
#include "core/WholeFile.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace fw::authoring {

std::string RunningExecutable() {
    // Opening the link gives the running image itself, even when its file has since been
    // replaced or removed (a rebuild while the authoring window is open).
    return "/proc/self/exe";
}

std::optional<size_t> FindIconImage(std::span<const uint8_t> driver) {
    const auto pattern = IconPattern();
    const uint8_t* data = driver.data();
    const size_t size = driver.size();
    std::optional<size_t> first;
    size_t offset = 2;
    // Candidates are the even offsets from 2 up to size - 16.
    while (offset + pattern.size() <= size) {
        const void* hit =
            std::memchr(data + offset, pattern[0], size - pattern.size() + 1 - offset);
        if (!hit) break;
        const size_t at = size_t(static_cast<const uint8_t*>(hit) - data);
        if (at % 2 != 0) {
            offset = at + 1;
            continue;
        }
        if (std::memcmp(data + at, pattern.data(), pattern.size()) == 0) {
            if (first) return at;
            first = at;
        }
        offset = at + 2;
    }
    return first;
}

WrittenDriver WriteDriver(ByteWriter& out, const std::string& driverPath,
                          const std::string& iconPath) {
    WrittenDriver result;
    if (!iconPath.empty()) {
        std::vector<uint8_t> icon = ReadWholeFile(iconPath, kIconFileSize + 1);
        if (icon.size() != kIconFileSize) {
            // The file is read no further than one byte past the size it must have.
            const std::string size = icon.size() > kIconFileSize
                                         ? "more than " + std::to_string(kIconFileSize)
                                         : std::to_string(icon.size());
            result.Warning =
                std::string(kInvalidIconMessage) + " (" + iconPath + ": " + size + " bytes)";
        } else {
            std::vector<uint8_t> driver = ReadWholeFile(driverPath);
            if (auto at = FindIconImage(driver); at && *at + kIconImageSize <= driver.size()) {
                std::copy_n(icon.begin() + kIconImageOffset, kIconImageSize,
                            driver.begin() + std::ptrdiff_t(*at));
                out.WriteBytes(driver);
                result.Size = driver.size();
                result.IconReplaced = true;
                return result;
            }
            result.Warning = driverPath + ": no icon image found; the eBook keeps its icon";
        }
    }
    result.Size = CopyWholeFile(driverPath, out);
    return result;
}

} // namespace fw::authoring
