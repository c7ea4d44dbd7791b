// folioweaver extract EBOOK DIR
#include "app/Commands.h"
#include "app/TerminalText.h"
#include "authoring/Error.h"
#include "authoring/ExtractFolder.h"
#include "compress/CoderIO.h"
#include "content/StoredFiles.h"
#include "core/EBookFile.h"
#include "core/OutputFile.h"

#include <iostream>
#include <stdexcept>

namespace fw::app {

namespace {

// An output file as the expansion's sink.
class FileSink final : public compress::ByteSink {
public:
    explicit FileSink(OutputFile& file) : file_(file) {}
    void Write(const uint8_t* src, size_t n) override { file_.Write({src, n}); }

private:
    OutputFile& file_;
};

int RunExtract(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::cerr << "usage: folioweaver extract EBOOK DIR\n";
        return 2;
    }
    const std::string& ebook = args[0];
    const EBookContents contents = LoadEBook(ebook);
    std::vector<FileId> inputs;
    if (auto id = IdentifyFile(ebook)) inputs.push_back(*id);
    authoring::ExtractionFolder folder(args[1], std::move(inputs));
    ByteReader in = ByteReader::OpenFile(ebook);
    size_t written = 0;
    size_t failed = 0;
    for (size_t i = 0; i < contents.Catalog.size(); ++i) {
        const CatalogEntry& entry = contents.Catalog[i];
        try {
            // An entry that no lookup reaches (an unusable name, or a later one of two equal
            // names) is not written: the first of equal names is the file everywhere.
            if (auto why = contents.Catalog.Unreachable(i))
                throw authoring::ExtractError("refused: " + *why);
            const auto steps = authoring::ExtractionSteps(entry.Name, contents.Tail.SourceRoot);
            OutputFile file = folder.Create(steps);
            // The stored bytes are read, expanded and written in pieces; the file replaces
            // what sits at its place only once the checksum of a coded item is verified.
            FileSink sink(file);
            content::ExpandStoredFile(in, entry.Def, entry.Name, sink);
            file.Commit();
            ++written;
        } catch (const std::exception& e) {
            PrintError("extract", entry.Name + ": " + e.what());
            ++failed;
        }
    }
    std::cout << "extracted " << written << " of " << contents.Catalog.size() << " files to "
              << TerminalSafe(args[1]) << "\n";
    return failed == 0 ? 0 : 1;
}

} // namespace

FW_COMMAND("extract", "extract EBOOK DIR", "write every stored file below DIR, checksums verified",
           RunExtract,
           R"(Writes every stored file below DIR (created when missing), at its path below the
eBook's source folder. Nothing is ever written outside DIR: names that lead out of
it, hold control bytes, or land on a path already written are refused, and no link
already in DIR is followed. Each file is verified and put in place only when whole.

Exit status: 0 when every file was written, 1 when any was refused or damaged.
)");

} // namespace fw::app
