// folioweaver extract EBOOK DIR
#include "app/Commands.h"
#include "app/TerminalProgress.h"
#include "authoring/ExtractFolder.h"
#include "authoring/StoredFileExpansion.h"
#include "core/EBookFile.h"

#include <iostream>

namespace fw::app {

namespace {

int RunExtract(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::cerr << "usage: folioweaver extract EBOOK DIR\n";
        return 2;
    }
    const std::string& ebook = args[0];
    const EBookContents contents = LoadEBook(ebook);
    authoring::TExtractFolder folder(args[1]);
    ByteReader in = ByteReader::OpenFile(ebook);
    size_t written = 0;
    size_t failed = 0;
    for (const auto& entry : contents.Catalog) {
        try {
            const auto steps = authoring::ExtractionSteps(entry.Name, contents.Tail.SourceRoot);
            // The stored bytes are read and expanded in pieces; the checksum of every coded
            // item is verified before the file is written.
            std::vector<uint8_t> bytes;
            compress::VectorSink sink(bytes);
            authoring::ExpandStoredFile(in, entry.Def, entry.Name, sink);
            folder.Write(steps, bytes);
            ++written;
        } catch (const std::exception& e) {
            std::cerr << "folioweaver extract: " << TerminalSafe(entry.Name) << ": "
                      << TerminalSafe(e.what()) << "\n";
            ++failed;
        }
    }
    std::cout << "extracted " << written << " of " << contents.Catalog.size() << " files to "
              << args[1] << "\n";
    return failed == 0 ? 0 : 1;
}

} // namespace

FW_COMMAND("extract", "extract EBOOK DIR", "write every stored file below DIR, checksums verified",
           RunExtract);

} // namespace fw::app
