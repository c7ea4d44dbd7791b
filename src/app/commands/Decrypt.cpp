// folioweaver decrypt --key KEY FILE.fwe...
#include "app/Commands.h"
#include "app/TerminalProgress.h"
#include "app/TerminalText.h"
#include "feedback/FeedbackFile.h"
#include "feedback/SecretBytes.h"

#include <iostream>
#include <string>

namespace fw::app {

namespace {

constexpr const char* kUsage = "usage: folioweaver decrypt --key KEY|- FILE.fwe...\n";

// The first line of standard input, without its line end. The key is wiped from the
// buffers it passed through.
feedback::SecretBytes ReadKeyLine() {
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    feedback::SecretBytes key(line);
    feedback::WipeMemory(line.data(), line.size());
    return key;
}

int RunDecrypt(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    bool haveKey = false;
    feedback::SecretBytes key;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--key") {
            if (haveKey || i + 1 >= args.size()) {
                std::cerr << kUsage;
                return 2;
            }
            haveKey = true;
            const std::string& value = args[++i];
            key = value == "-" ? ReadKeyLine() : feedback::SecretBytes(value);
        } else {
            files.push_back(args[i]);
        }
    }
    if (!haveKey || files.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    // A key of the wrong length is refused before any file is read or written.
    feedback::CheckFeedbackKey(key.View());
    for (const std::string& file : files) {
        // Every file named is an input: none is deciphered over another still to be read.
        const std::string written = feedback::DecipherFeedbackFile(file, key.View(), files);
        std::cout << TerminalSafe(file) << " -> " << TerminalSafe(written) << "\n";
    }
    return 0;
}

} // namespace

FW_COMMAND("decrypt", "decrypt --key KEY|- FILE.fwe...",
           "decipher feedback files into FILE.fwd beside each", RunDecrypt,
           R"(Deciphers feedback files written by an eBook's forms with the eBook's encryption
key (Blowfish, 8-bit cipher feedback) and writes FILE.fwd beside each FILE.fwe.

Options:
  --key KEY    the eBook's encryption key (1 to 56 bytes); "-" reads it from the
               first line of standard input, which keeps it out of the process list

A wrong key gives unreadable text; nothing can tell. Each output is written whole
or not at all; a file is never deciphered over itself.

Exit status: 0 when every file was deciphered, 1 on the first that was not
(earlier ones stay written), 2 on a usage error.
)");

} // namespace fw::app
