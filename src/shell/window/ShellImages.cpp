#include "shell/window/ShellImages.h"

#include "core/ByteReader.h"
#include "core/IconImage.h"

#include <QLinearGradient>
#include <QPainter>

namespace fw::shell {

QImage DecodeIconImage(std::span<const uint8_t> image) {
    constexpr size_t header = 40, palette = 64, colourBits = 512, maskBits = 128;
    if (image.size() < header + palette + colourBits + maskBits) return {};
    // The bitmap header: its size, width, height (both halves), planes, bits per pixel.
    ByteReader in(image, "icon image");
    const uint32_t headerSize = in.ReadU32("header size");
    const uint32_t width = in.ReadU32("width");
    const uint32_t height = in.ReadU32("height");
    in.ReadU16("planes");
    const uint16_t bitsPerPixel = in.ReadU16("bits per pixel");
    if (headerSize != 40 || width != 32 || height != 64 || bitsPerPixel != 4) return {};
    const uint8_t* p = image.data();
    const uint8_t* colours = p + header;
    const uint8_t* bits = colours + palette;
    const uint8_t* mask = bits + colourBits;
    QImage result(32, 32, QImage::Format_ARGB32);
    for (int row = 0; row < 32; ++row) {
        int y = 31 - row; // bottom-up
        for (int x = 0; x < 32; ++x) {
            uint8_t pair = bits[row * 16 + x / 2];
            int index = (x % 2 == 0) ? pair >> 4 : pair & 0x0F;
            bool transparent = (mask[row * 4 + x / 8] >> (7 - x % 8)) & 1;
            const uint8_t* c = colours + index * 4; // blue, green, red, 0
            result.setPixel(x, y, transparent ? 0u : qRgba(c[2], c[1], c[0], 255));
        }
    }
    return result;
}

QImage ProgramIcon() {
    auto image = IconImage();
    return DecodeIconImage(std::span<const uint8_t>(image.data(), image.size()));
}

QPixmap DesignLogo() {
    QPixmap logo(45, 46);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QImage icon = ProgramIcon();
    if (!icon.isNull()) painter.drawImage(QRect(6, 7, 32, 32), icon);
    return logo;
}

QPixmap CoolBarTexture() {
    QPixmap tile(64, 64);
    QPainter painter(&tile);
    QLinearGradient gradient(0, 0, 64, 64);
    gradient.setColorAt(0, QColor(214, 211, 206));
    gradient.setColorAt(1, QColor(196, 192, 186));
    painter.fillRect(tile.rect(), gradient);
    painter.setPen(QColor(188, 184, 178));
    for (int i = -64; i < 64; i += 8)
        painter.drawLine(i, 64, i + 64, 0);
    return tile;
}

QImage DecodeStoredBitmap(std::span<const uint8_t> bytes) {
    QImage image;
    image.loadFromData(bytes.data(), int(bytes.size()));
    return image;
}

} // namespace fw::shell
