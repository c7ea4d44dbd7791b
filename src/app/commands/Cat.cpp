// folioweaver cat EBOOK NAME
#include "app/Commands.h"
#include "app/TerminalText.h"
#include "compress/Error.h"
#include "content/StoredFiles.h"
#include "core/EBookFile.h"

#include <cstdio>
#include <iostream>

namespace fw::app {

namespace {

// Standard output as the expansion's sink.
class StandardOutput final : public compress::ByteSink {
public:
    struct Failed {};
    void Write(const uint8_t* src, size_t n) override {
        if (std::fwrite(src, 1, n, stdout) != n) throw Failed();
    }
};

int RunCat(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::cerr << "usage: folioweaver cat EBOOK NAME\n";
        return 2;
    }
    const std::string& ebook = args[0];
    const std::string& name = args[1];
    const EBookContents contents = LoadEBook(ebook);
    // The full catalog name, or a path relative to the eBook's source folder; the first
    // entry of that name, as in the viewer and extract. An unusable name finds nothing.
    auto index = contents.Catalog.IndexOf(name);
    if (!index) index = contents.Catalog.IndexOf(contents.Tail.SourceRoot + "/" + name);
    if (!index) {
        PrintError("cat", ebook + ": no stored file " + name);
        return 1;
    }
    const auto& entry = contents.Catalog[*index];
    ByteReader in = ByteReader::OpenFile(ebook);
    StandardOutput out;
    try {
        // A coded file is expanded twice, in pieces: first only to verify it, so that a
        // damaged one puts nothing on standard output, then onto it.
        if (!entry.Def.Uncompressed) {
            compress::DiscardSink verified;
            content::ExpandStoredFile(in, entry.Def, entry.Name, verified);
        }
        content::ExpandStoredFile(in, entry.Def, entry.Name, out);
        if (std::fflush(stdout) != 0) throw StandardOutput::Failed();
    } catch (const compress::Error& e) {
        PrintError("cat", entry.Name + ": " + e.what());
        return 1;
    } catch (const StandardOutput::Failed&) {
        PrintError("cat", "cannot write to standard output");
        return 1;
    }
    return 0;
}

} // namespace

FW_COMMAND("cat", "cat EBOOK NAME", "write one stored file to standard output", RunCat,
           R"(NAME is the full catalog name (as `list` shows it) or a path relative to the
eBook's source folder; letter case and "/" or "\\" do not matter. A coded file is
verified before any of it is written, so a damaged file writes nothing.

Exit status: 0 when the file was written, 1 when there is no such stored file, it is
damaged, or standard output cannot be written.
)");

} // namespace fw::app
