#pragma once
// Form data as the browser posts it, and the values taken from it.

#include "core/Error.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fw {

// Value of the hexadecimal digits of s (0-9, A-F, a-f); 0 for an empty string. Any other
// character throws ConvertError("Illegal character in hex string"). Digits beyond eight
// wrap around as 32-bit arithmetic does.
std::uint32_t HexToInt(std::string_view s);

// Form-encoded text decoded: "+" is a space, "%XY" the byte with the hexadecimal code XY
// (a "%" near the end takes the one digit or none there is). A bad digit throws
// ConvertError. The result is bytes; UTF-8 forms give UTF-8 text.
std::string UrlDecode(std::string_view s);

// Name and value of "name=value", split at the first "="; nothing without "=".
std::optional<std::pair<std::string, std::string>> SplitNameValue(std::string_view s);

// Removes from a list of "name=value" lines every empty line and every line whose value is
// empty (nothing after the first "=", only one zero character, or no "=" at all).
void RemoveEmptyValues(std::vector<std::string>& lines);

// Luhn check of a card number: characters other than digits are ignored, fewer than 13
// digits is invalid, the digits are padded on the left with zeros to 16 and only the first
// 16 take part.
bool ValidCreditCard(std::string_view s);

} // namespace fw
