// folioweaver check EBOOK
#include "app/Commands.h"
#include "app/TerminalProgress.h"
#include "authoring/StoredFileExpansion.h"
#include "compress/TCompress.h"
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
    for (const auto& entry : contents.Catalog) {
        try {
            // Every file is expanded and verified in pieces; nothing of it is kept.
            compress::DiscardSink verified;
            authoring::ExpandStoredFile(in, entry.Def, entry.Name, verified);
            bytes += verified.Count();
        } catch (const std::exception& e) {
            std::cerr << "folioweaver check: " << TerminalSafe(entry.Name) << ": "
                      << TerminalSafe(e.what()) << "\n";
            ++failed;
        }
    }
    if (!contents.Translation.empty()) {
        try {
            compress::MemorySource source(contents.Translation.data(), contents.Translation.size());
            compress::DiscardSink verified;
            compress::TCompress().ExpandItem(source, contents.Translation.size(), verified);
        } catch (const std::exception& e) {
            std::cerr << "folioweaver check: translation: " << e.what() << "\n";
            ++failed;
        }
    }
    if (failed) {
        std::cout << ebook << ": " << failed << " of " << contents.Catalog.size()
                  << " items failed\n";
        return 1;
    }
    std::cout << ebook << ": " << contents.Catalog.size() << " files, " << bytes
              << " bytes, all verified\n";
    return 0;
}

} // namespace

FW_COMMAND("check", "check EBOOK", "expand every stored item and verify it", RunCheck);

} // namespace fw::app
