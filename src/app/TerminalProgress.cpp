#include "app/TerminalProgress.h"

#include "app/TerminalText.h"

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace fw::app {

namespace {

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

} // namespace

TerminalProgress::TerminalProgress() : enabled_(::isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() {
    Clear();
}

bool TerminalProgress::Show(const authoring::CompileProgress& p) {
    using Stage = authoring::CompileStage;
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

void TerminalProgress::Clear() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn_ = false;
}

} // namespace fw::app
