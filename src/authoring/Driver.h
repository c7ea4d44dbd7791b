#pragma once
// The driver: the copy of the program at the front of every eBook, with the author's icon
// image put in place of the program's own when the author gave a usable icon file.

#include "core/ByteWriter.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace fw::authoring {

// An icon file is usable when it is exactly this long: a 6-byte icon directory header,
// one 16-byte directory entry, and the 744-byte image at offset 22.
inline constexpr uint64_t kIconFileSize = 766;
inline constexpr uint64_t kIconImageOffset = 22;

// Shown when the icon file has another size; the eBook keeps the program's icon.
inline constexpr const char* kInvalidIconMessage = "无效的图标,必须是 16 位图标, 766 字节大小";

// The path that opens the running executable (the driver of every compile).
std::string RunningExecutable();

// Offset of the icon image in the driver's bytes: the 16-byte image header pattern is
// searched at even offsets from 2 on; the first hit is the program's own copy of the
// pattern, so a second hit is the image. With one hit only, that one; none: nullopt.
std::optional<size_t> FindIconImage(std::span<const uint8_t> driver);

struct WrittenDriver {
    uint64_t Size = 0;         // bytes written: the driver's length
    bool IconReplaced = false; // the author's image replaced the program's
    std::string Warning;       // why a given icon was not used; empty otherwise
};

// Writes the driver at `driverPath` to `out`. An empty `iconPath` copies it unchanged. An
// icon file whose size is not 766 bytes, or a driver without an icon image, also copies it
// unchanged and says why in Warning. Otherwise the 744 bytes at FindIconImage are replaced
// by the icon file's bytes 22 to 765; the output is exactly as long as the driver. Throws
// std::runtime_error naming the file when the driver or the icon cannot be read.
WrittenDriver WriteDriver(ByteWriter& out, const std::string& driverPath,
                          const std::string& iconPath);

} // namespace fw::authoring
