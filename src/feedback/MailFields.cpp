#include "feedback/MailFields.h"

#include <algorithm>

namespace fw::feedback {

namespace {

constexpr std::string_view kForbiddenInAddress = "<>()[]\\,;:\"?&#";

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

bool IsUtf8Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

void CheckMailAddress(std::string_view address, std::string_view role) {
    const std::string prefix = "Mail not sent: the " + std::string(role) + " address";
    if (address.empty()) throw MailRefusedError(prefix + " is empty");
    for (unsigned char c : address) {
        if (IsControl(c))
            throw MailRefusedError(prefix + " holds a line break or another control character");
        if (c == ' ' || c >= 0x80 || kForbiddenInAddress.find(char(c)) != std::string_view::npos)
            throw MailRefusedError(prefix + " \"" + std::string(address) +
                                   "\" is not a single plain mail address");
    }
    if (address.front() == '-')
        throw MailRefusedError(prefix + " \"" + std::string(address) +
                               "\" may not start with \"-\"");
}

void CheckHeaderText(std::string_view text, std::string_view role) {
    for (unsigned char c : text)
        if (IsControl(c))
            throw MailRefusedError("Mail not sent: the " + std::string(role) +
                                   " holds a line break or another control character");
}

std::string SmtpSubject(std::string_view caption) {
    const std::size_t cut = caption.find_last_of("\\/:");
    if (cut != std::string_view::npos) caption = caption.substr(cut + 1);
    return std::string(caption) + " from Folioweaver";
}

std::string MailProgramSubject(std::string_view caption) {
    std::string subject = "响应从" + std::string(caption);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < subject.size(); ++i) {
        if (IsUtf8Continuation(static_cast<unsigned char>(subject[i]))) continue;
        if (++characters > 255) {
            subject.resize(i);
            break;
        }
    }
    return subject;
}

std::string Base64(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned v = unsigned(static_cast<unsigned char>(bytes[i])) << 16 |
                           unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                           unsigned(static_cast<unsigned char>(bytes[i + 2]));
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += kAlphabet[v >> 6 & 63];
        out += kAlphabet[v & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        unsigned v = unsigned(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2) v |= unsigned(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += kAlphabet[v >> 18 & 63];
        out += kAlphabet[v >> 12 & 63];
        out += rest == 2 ? kAlphabet[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string EncodeHeaderValue(std::string_view text) {
    bool plain = true;
    for (unsigned char c : text)
        if (c < 0x20 || c >= 0x7F) plain = false;
    // "=?" would read as the start of an encoded word.
    if (plain && text.find("=?") == std::string_view::npos) return std::string(text);
    // Encoded words of at most 45 bytes (60 base64 characters, 72 with their frame), cut
    // between UTF-8 characters; decoders join adjacent words without the blank.
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + 45);
        while (end < text.size() && end > start + 1 &&
               IsUtf8Continuation(static_cast<unsigned char>(text[end])))
            --end;
        if (!out.empty()) out += ' ';
        out += "=?UTF-8?B?" + Base64(text.substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

} // namespace fw::feedback
