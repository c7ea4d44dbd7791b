#pragma once
// Pictures of the main window that do not come from files: the window icon drawn from the
// program's 744-byte icon image, the designed logo of the tool bar and the cool bar's
// texture; and the decoding of the bitmaps an eBook stores for its splash and logo.

#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <span>

namespace fw::shell {

// A 32 x 32, 16-colour icon image (header, colour table, colour bits, mask bits, rows
// bottom-up) as an image with transparency; a null image when the bytes are not one.
QImage DecodeIconImage(std::span<const uint8_t> image);

// The window icon: the running program's icon image.
QImage ProgramIcon();

// The tool bar's logo before an eBook puts its own in: 45 pixels wide.
QPixmap DesignLogo();

// The background texture of the cool bar.
QPixmap CoolBarTexture();

// A stored picture (a Windows bitmap, or any format the toolkit reads); a null image when
// the bytes are none.
QImage DecodeStoredBitmap(std::span<const uint8_t> bytes);

} // namespace fw::shell
