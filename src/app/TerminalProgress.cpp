#include "app/TerminalProgress.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace fw::app {

namespace {

std::atomic<bool> interrupted{false};

extern "C" void OnInterrupt(int) {
    interrupted = true;
}

int TerminalWidth() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20) return size.ws_col;
    return 80;
}

// The last `width` bytes of a path, starting at a character boundary.
std::string Tail(const std::string& text, size_t width) {
    if (text.size() <= width) return text;
    size_t start = text.size() - width + 3;
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        ++start;
    return "..." + text.substr(start);
}

struct sigaction previous {};

} // namespace

TerminalProgress::TerminalProgress() : enabled_(::isatty(STDERR_FILENO) == 1) {
    // Ctrl+C cancels the work cleanly (no partial output is left behind).
    interrupted = false;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previous);
}

TerminalProgress::~TerminalProgress() {
    Clear();
    ::sigaction(SIGINT, &previous, nullptr);
}

bool TerminalProgress::Show(const authoring::TCompileProgress& p) {
    using Stage = authoring::TCompileStage;
    if (interrupted) return false;
    if (!enabled_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && p.Stage != Stage::Done && now - last_ < std::chrono::milliseconds(100))
        return true;
    last_ = now;
    const int width = TerminalWidth();
    std::string line;
    if (p.Stage == Stage::Preparing) {
        line = "preparing: " + std::to_string(p.FilesMet) + " files found ";
    } else {
        constexpr int kBar = 30;
        const int filled = p.Percent * kBar / 100;
        line = "[" + std::string(size_t(filled), '#') + std::string(size_t(kBar - filled), '.') +
               "] " + std::to_string(p.Percent) + "% " + std::to_string(p.FilesMet) + "/" +
               std::to_string(p.FilesTotal) + " " + std::to_string(p.OutputSize / 1024) + "Kb ";
    }
    const int room = width - 1 - int(line.size());
    if (room > 10 && !p.CurrentFile.empty())
        line += Tail(TerminalSafe(p.CurrentFile), size_t(room));
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    drawn_ = true;
    return true;
}

std::string TerminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto escape = [&](unsigned char c) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        out += hex;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c < 0x20 || c == 0x7F) {
            escape(c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) { // a C1 control in UTF-8
            escape(c);
            escape(next);
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

void TerminalProgress::Clear() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn_ = false;
}

} // namespace fw::app
