// folioweaver key new FILE | key show FILE
#include "app/Commands.h"
#include "app/TerminalText.h"
#include "core/Signing.h"

#include <cstdio>
#include <iostream>

namespace fw::app {

namespace {

constexpr const char* kUsage = "usage: folioweaver key new FILE | folioweaver key show FILE\n";

int RunKey(const std::vector<std::string>& args) {
    if (args.size() != 2 || (args[0] != "new" && args[0] != "show")) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string& path = args[1];
    if (args[0] == "new") {
        const SigningKey key = SigningKey::Generate();
        WriteKeyFile(path, key);
        std::printf("%s: new signing key\n", TerminalSafe(path).c_str());
        std::printf("fingerprint %s\n", KeyFingerprint(key.Public()).c_str());
        return 0;
    }
    const SigningKey key = ReadKeyFile(path);
    std::printf("fingerprint %s\n", KeyFingerprint(key.Public()).c_str());
    return 0;
}

} // namespace

FW_COMMAND("key", "key new FILE | key show FILE", "make a signing key, or show its fingerprint",
           RunKey,
           R"(key new FILE makes a new Ed25519 signing key and writes it to FILE, readable by
its owner alone (mode 0600); an existing FILE is never replaced. It prints the
key's fingerprint: the SHA-256 digest of its public key in base32, in groups of
four. `folioweaver compile PAGE --sign FILE` signs an eBook with it, and readers
see that fingerprint (`folioweaver check`, the viewer's about box and status
bar): tell it to them by a way they trust.

key show FILE prints the fingerprint of the key in FILE.

Keep FILE secret: whoever holds it signs as you. Nothing prints or logs the
secret part.

Exit status: 0 on success, 1 on an error, 2 on a usage error.
)");

} // namespace fw::app
