#include "core/Scramble.h"

namespace fw {

void ScrambleInPlace(std::string& text) {
    for (char& c : text)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ kScrambleByte);
}

std::string Scramble(std::string_view text) {
    std::string out(text);
    ScrambleInPlace(out);
    return out;
}

} // namespace fw
