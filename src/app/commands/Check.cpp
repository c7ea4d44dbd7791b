// folioweaver check EBOOK
#include "app/Commands.h"
#include "app/TerminalText.h"
#include "compress/TCompress.h"
#include "content/StoredFiles.h"
#include "core/EBookFile.h"

#include <iostream>

namespace fw::app {

namespace {

int RunCheck(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::cerr << "usage: folioweaver check EBOOK\n";
        return 2;
    }
    const std::string& ebook = args[0];
    const EBookContents contents = LoadEBook(ebook);
    ByteReader in = ByteReader::OpenFile(ebook);
    size_t failed = 0;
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
            compress::TCompress().ExpandItem(source, contents.Translation.size(), verified);
        } catch (const std::exception& e) {
            PrintError("check", std::string("translation: ") + e.what());
            ++failed;
        }
    }
    if (failed) {
        std::cout << TerminalSafe(ebook) << ": " << failed << " of " << contents.Catalog.size()
                  << " items failed\n";
        return 1;
    }
    std::cout << TerminalSafe(ebook) << ": " << contents.Catalog.size() << " files, " << bytes
              << " bytes, all verified\n";
    return 0;
}

} // namespace

FW_COMMAND("check", "check EBOOK", "expand every stored item and verify it", RunCheck,
           R"(Reads the catalog and expands every stored file and the translation, verifying
each checksum; nothing is written. Entries no reader can reach (a name holding
control bytes, the second of two equal names) count as faults.

Exit status: 0 when every file is sound, 1 otherwise.
)");

} // namespace fw::app
