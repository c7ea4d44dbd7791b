// folioweaver cat EBOOK NAME
#include "app/Commands.h"
#include "app/TerminalText.h"
#include "compress/TCompress.h"
#include "core/EBookFile.h"

#include <cstdio>
#include <iostream>

namespace fw::app {

namespace {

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
    std::vector<uint8_t> bytes = ReadStoredBytes(ebook, entry.Def, entry.Name);
    if (!entry.Def.Uncompressed) {
        compress::TCompress compressor;
        bytes = compressor.ExpandBytes(bytes);
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
        PrintError("cat", "cannot write to standard output");
        return 1;
    }
    return 0;
}

} // namespace

FW_COMMAND("cat", "cat EBOOK NAME", "write one stored file to standard output", RunCat);

} // namespace fw::app
