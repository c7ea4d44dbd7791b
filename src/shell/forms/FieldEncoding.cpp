/*
 * Re-encodes urlencoded form fields from UTF-8 into another character set. Each name and value is
 * unescaped, read as UTF-8, and encoded one code point at a time, with "&#N;" for any character
 * the set cannot hold. The result is then escaped again. Pairs are split on "&" and at the first
 * "=" only, so every separator keeps its place.
 */
#include "shell/forms/FieldEncoding.h"

#include <QList>
#include <QStringEncoder>

namespace fw::shell {

namespace {

// Returns -1 for a non-digit so that callers can test one character for either case.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "+" is a blank, "%XX" a byte; a "%" without two hex digits stays as it is.
QByteArray Unescape(QByteArrayView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            bytes.append(' ');
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            // For example, "%e4" gives 14*16+4 = 228, and i then skips both digits; the guard
            // needs both digits inside the text, so a trailing "%4" is copied as is.
            bytes.append(char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            bytes.append(c);
        }
    }
    return bytes;
}

QByteArray Escape(const QByteArray& bytes) {
    static const char* kHex = "0123456789ABCDEF";
    QByteArray text;
    for (const char c : bytes) {
        // The cast to unsigned keeps bytes above 127 from comparing or indexing kHex as negative
        // values.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
            u == '*' || u == '-' || u == '.' || u == '_') {
            text.append(c);
        } else if (u == ' ') {
            text.append('+');
        } else {
            text.append('%');
            // For example, byte 0xC4 yields kHex[12] and kHex[4], giving "%C4".
            text.append(kHex[u >> 4]);
            text.append(kHex[u & 15]);
        }
    }
    return text;
}

// The text in the encoder's character set, a character it cannot hold as "&#N;".
QByteArray Encode(QStringEncoder& encoder, const QString& text) {
    QByteArray bytes;
    const QList<uint> codePoints = text.toUcs4();
    // Each code point is encoded on its own so that a failure is tied to that one character;
    // U+20AC in a set without it becomes "&#8364;".
    for (const uint codePoint : codePoints) {
        const char32_t one[] = {char32_t(codePoint)};
        const QByteArray encoded = encoder.encode(QString::fromUcs4(one, 1));
        if (encoder.hasError()) {
            bytes.append("&#" + QByteArray::number(codePoint) + ";");
            // The reset clears the failed state, so the next character is judged by itself.
            encoder.resetState();
        } else {
            bytes.append(encoded);
        }
    }
    return bytes;
}

QByteArray Convert(QStringEncoder& encoder, QByteArrayView escapedUtf8) {
    return Escape(Encode(encoder, QString::fromUtf8(Unescape(escapedUtf8))));
}

} // namespace

QByteArray FieldsInCharset(const QByteArray& fields, const QString& charset) {
    // Names are compared trimmed and lowercased; "UTF-16LE" returns the fields unchanged too.
    const QString name = charset.trimmed().toLower();
    if (name.isEmpty() || name == QLatin1String("utf-8") || name == QLatin1String("utf8") ||
        name.startsWith(QLatin1String("utf-16")))
        return fields;
    QStringEncoder encoder(name.toLatin1().constData(), QStringConverter::Flag::Stateless);
    // An unknown character set name also leaves the text unchanged.
    if (!encoder.isValid()) return fields;
    QByteArray result;
    const QList<QByteArray> pairs = fields.split('&');
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (i > 0) result.append('&');
        const QByteArray& pair = pairs[i];
        // Only the first "=" splits the pair; a later "=" stays in the value and leaves escaped as
        // "%3D".
        const qsizetype eq = pair.indexOf('=');
        // A piece without "=" is converted whole, and an empty piece from "a&&b" stays empty
        // between its separators.
        if (eq < 0) {
            result.append(Convert(encoder, pair));
            continue;
        }
        result.append(Convert(encoder, QByteArrayView(pair).first(eq)));
        result.append('=');
        result.append(Convert(encoder, QByteArrayView(pair).sliced(eq + 1)));
    }
    return result;
}

} // namespace fw::shell
