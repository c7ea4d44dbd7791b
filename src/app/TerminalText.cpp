#include "app/TerminalText.h"

#include "core/StoredName.h"

#include <iostream>

namespace fw::app {

std::string TerminalSafe(std::string_view text) {
    return EscapeControls(text);
}

void PrintError(std::string_view command, std::string_view message, bool lines) {
    std::string text = "folioweaver " + std::string(command) + ": ";
    if (!lines) {
        text += TerminalSafe(message);
    } else {
        size_t start = 0;
        for (;;) {
            const size_t end = message.find('\n', start);
            text += TerminalSafe(message.substr(start, end - start));
            if (end == std::string_view::npos) break;
            text += "\n";
            start = end + 1;
        }
    }
    std::cerr << text << "\n";
}

} // namespace fw::app
