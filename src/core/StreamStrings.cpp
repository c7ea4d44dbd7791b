#include "core/StreamStrings.h"
#include "core/FormatLimits.h"

#include "core/Scramble.h"

#include <cstdint>
#include <limits>

namespace fw {

namespace {

std::string_view UpToZero(std::string_view s) {
    const size_t zero = s.find('\0');
    return zero == std::string_view::npos ? s : s.substr(0, zero);
}

std::string Length(std::string_view field) {
    return std::string(field) + " length";
}

// A length field; its name ("title length") is made only when the read cannot succeed,
// as catalogs read thousands of them.
int32_t ReadLengthI32(ByteReader& in, std::string_view field) {
    return in.remaining() >= 4 ? in.ReadI32(field) : in.ReadI32(Length(field));
}

uint16_t ReadLengthU16(ByteReader& in, std::string_view field) {
    return in.remaining() >= 2 ? in.ReadU16(field) : in.ReadU16(Length(field));
}

} // namespace

std::string ReadStreamString(ByteReader& in, std::string_view field) {
    const int32_t n = ReadLengthI32(in, field);
    if (n <= 0) return {};
    if (uint64_t(n) > in.remaining()) {
        in.Fail(Length(field) + " " + std::to_string(n) + " exceeds the " +
                std::to_string(in.remaining()) + " bytes left");
    }
    return in.ReadText(uint64_t(n), field);
}

std::string ReadStreamShortString(ByteReader& in, std::string_view field) {
    const int32_t n = ReadLengthI32(in, field);
    if (n < 0) in.Fail(Length(field) + " " + std::to_string(n) + " is negative");
    if (uint64_t(n) > kShortStringMax)
        in.Fail(Length(field) + " " + std::to_string(n) + " exceeds " +
                std::to_string(kShortStringMax));
    if (uint64_t(n) > in.remaining()) {
        in.Fail(Length(field) + " " + std::to_string(n) + " exceeds the " +
                std::to_string(in.remaining()) + " bytes left");
    }
    char buffer[kShortStringMax];
    in.ReadInto(buffer, size_t(n), field);
    return std::string(UpToZero(std::string_view(buffer, size_t(n))));
}

std::optional<std::string> ReadStreamCString(ByteReader& in, std::string_view field) {
    const uint16_t n = ReadLengthU16(in, field);
    if (n == 0) return std::nullopt;
    if (n > in.remaining()) {
        in.Fail(Length(field) + " " + std::to_string(n) + " exceeds the " +
                std::to_string(in.remaining()) + " bytes left");
    }
    const std::string bytes = in.ReadText(n, field);
    return std::string(UpToZero(bytes));
}

std::string ReadScrambledString(ByteReader& in, std::string_view field) {
    std::string text = ReadStreamString(in, field);
    ScrambleInPlace(text);
    return text;
}

std::string ReadScrambledShortString(ByteReader& in, std::string_view field) {
    // The stored form is cut at its first zero byte, which unscrambles to kScrambleByte.
    std::string text = ReadStreamShortString(in, field);
    ScrambleInPlace(text);
    return text;
}

void WriteStreamString(ByteWriter& out, std::string_view value, std::string_view field) {
    if (value.size() > kMaxFieldValue) {
        throw FormatError(out.name() + ": " + std::string(field) + " of " +
                          std::to_string(value.size()) + " bytes is too long to store");
    }
    out.WriteI32(static_cast<int32_t>(value.size()));
    out.WriteText(value);
}

namespace {

void WriteShort(ByteWriter& out, std::string_view stored, std::string_view shown,
                std::string_view field) {
    if (stored.size() > kShortStringMax) {
        throw FormatError(out.name() + ": " + std::string(field) + " \"" + std::string(shown) +
                          "\" is " + std::to_string(stored.size()) +
                          " bytes long; at most 255 bytes can be stored");
    }
    out.WriteI32(static_cast<int32_t>(stored.size()));
    out.WriteText(stored);
}

} // namespace

void WriteStreamShortString(ByteWriter& out, std::string_view value, std::string_view field) {
    const std::string_view stored = UpToZero(value);
    WriteShort(out, stored, stored, field);
}

void WriteScrambledShortString(ByteWriter& out, std::string_view plain, std::string_view field) {
    const std::string scrambled = Scramble(plain);
    const std::string_view stored = UpToZero(scrambled);
    WriteShort(out, stored, plain.substr(0, stored.size()), field);
}

void WriteScrambledString(ByteWriter& out, std::string_view plain, std::string_view field) {
    WriteStreamString(out, Scramble(plain), field);
}

void WriteStreamCString(ByteWriter& out, const std::optional<std::string_view>& value,
                        std::string_view field) {
    if (!value) {
        out.WriteU16(0);
        return;
    }
    const std::string_view text = UpToZero(*value);
    if (text.size() + 1 > std::numeric_limits<uint16_t>::max()) {
        throw FormatError(out.name() + ": " + std::string(field) + " of " +
                          std::to_string(text.size()) + " bytes is too long to store");
    }
    out.WriteU16(static_cast<uint16_t>(text.size() + 1));
    out.WriteText(text);
    out.WriteU8(0);
}

} // namespace fw
