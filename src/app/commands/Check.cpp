// folioweaver check EBOOK
#include "app/Commands.h"
#include "app/TerminalText.h"
#include "compress/ItemCoder.h"
#include "content/StoredFiles.h"
#include "core/EBookFile.h"
#include "core/EBookSignature.h"

#include <iostream>

namespace fw::app {

namespace {

int RunCheck(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "usage: folioweaver check EBOOK\n";
        return 2;
    }
    const std::string& ebook = args[0];
    const std::shared_ptr<const ReadOnlyFile> file = ReadOnlyFile::Open(ebook);
    const EBookContents contents = LoadEBook(file);
    ByteReader in(file);
    size_t failed = 0;
    // Who signed it, and whether every byte is as signed.
    const SignatureCheck signature = CheckEBookSignature(*file, contents);
    switch (signature.State) {
    case SignatureState::Unsigned:
        std::cout << "not signed\n";
        break;
    case SignatureState::Signed:
        std::cout << "signed by " << signature.Signer << "\n";
        break;
    case SignatureState::Broken:
        PrintError("check", "signature: " + signature.Problem);
        std::cout << "bad signature"
                  << (signature.Signer.empty() ? "" : " (it names " + signature.Signer + ")")
                  << "\n";
        ++failed;
        break;
    }
    uint64_t bytes = 0;
    for (size_t i = 0; i < contents.Catalog.size(); ++i) {
        const CatalogEntry& entry = contents.Catalog[i];
        // An entry no reader can reach by its name is a fault of the eBook.
        if (auto why = contents.Catalog.Unreachable(i)) {
            PrintError("check", entry.Name + ": unreachable: " + *why);
            ++failed;
            continue;
        }
        try {
            // Every file is expanded and verified in pieces; nothing of it is kept.
            compress::DiscardSink verified;
            content::ExpandStoredFile(in, entry.Def, entry.Name, verified);
            bytes += verified.Count();
        } catch (const std::exception& e) {
            PrintError("check", entry.Name + ": " + e.what());
            ++failed;
        }
    }
    if (!contents.Translation.empty()) {
        try {
            compress::MemorySource source(contents.Translation.data(), contents.Translation.size());
            compress::DiscardSink verified;
            compress::ItemCoder().ExpandItem(source, contents.Translation.size(), verified);
        } catch (const std::exception& e) {
            PrintError("check", std::string("translation: ") + e.what());
            ++failed;
        }
    }
    if (failed) {
        std::cout << TerminalSafe(ebook) << ": " << failed << " of " << contents.Catalog.size()
                  << " items failed"
                  << (signature.State == SignatureState::Broken ? ", the signature among them" : "")
                  << "\n";
        return 1;
    }
    std::cout << TerminalSafe(ebook) << ": " << contents.Catalog.size() << " files, " << bytes
              << " bytes, all verified\n";
    return 0;
}

} // namespace

FW_COMMAND("check", "check EBOOK", "verify the signature and every stored item", RunCheck,
           R"(Reads the catalog, checks the signature and expands every stored file and the
translation, verifying each checksum; nothing is written. The first line says
"signed by FINGERPRINT" (the signer's key, see `folioweaver key`), "not signed",
or "bad signature": a byte the signature covers (the program, a stored file, the
catalog, the options ...) was changed, or the signature block is damaged. Entries
no reader can reach (a name holding control bytes, the second of two equal
names) count as faults.

Exit status: 0 when the eBook is sound (signed or not), 1 otherwise.
)");

} // namespace fw::app
