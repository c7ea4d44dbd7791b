#pragma once
// The program's icon image: a 32 by 32 pixel, 16-colour icon image of exactly 744 bytes
// (a 40-byte bitmap information header, a 64-byte colour table, 512 bytes of colour bits,
// 128 bytes of mask bits, rows bottom-up), as it lies in the data of the executable file.
// Every image of this kind begins with the same 16 bytes, IconPattern(): header size 40,
// width 32, height 64 (colour and mask bitmaps), one plane, 4 bits per pixel.
//
// An eBook whose author gave an icon file carries the author's image in place of this
// one (the writer replaces these bytes in the copy of the executable), so a viewer that
// draws its window icon from IconImage() shows the author's icon.

#include <cstddef>
#include <cstdint>
#include <span>

namespace fw {

inline constexpr size_t kIconImageSize = 744;
inline constexpr size_t kIconPatternSize = 16;

// The 744 image bytes of the running program.
std::span<const uint8_t, kIconImageSize> IconImage();
// The program's own copy of the 16-byte image header pattern; it lies just before the
// image in the executable file.
std::span<const uint8_t, kIconPatternSize> IconPattern();

} // namespace fw
