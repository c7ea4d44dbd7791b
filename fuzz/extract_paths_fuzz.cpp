// libFuzzer target over the road from a catalog name to a file below the extraction
// folder: the catalog's rule of which entries are reachable, ExtractionSteps and
// ExtractionFolder. Whatever the names hold, nothing is made outside the folder, no link is
// made or followed, an unusable name never becomes a path, and no two entries land on one
// path.
//
// The input is an eBook (seeds: the crafted eBooks of the tests); an input that is no
// eBook is read as a source folder and names separated by the byte 0xFF (which no stored
// name holds), so that names are reached without the eBook layout around them.
#include "authoring/ExtractFolder.h"
#include "core/ByteReader.h"
#include "core/CaseFold.h"
#include "core/EBookFile.h"
#include "core/StoredName.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A private folder: "out" is extracted into, "outside" must stay empty. Removed at exit
// (the string is never destroyed, so the exit handler can still use it).
const std::string& Base() {
    static const std::string* base = [] {
        std::string path = (fs::temp_directory_path() / "extract-paths-XXXXXX").string();
        if (!::mkdtemp(path.data())) std::abort();
        fs::create_directories(path + "/outside");
        auto* kept = new std::string(path);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Base(), ec);
        });
        return kept;
    }();
    return *base;
}

void Check(bool ok) {
    if (!ok) std::abort();
}

// Only the extraction folder and the empty sentinel lie in the base folder, and below the
// extraction folder there are folders and the files written, nothing else (no link, no
// temporary file).
void CheckNothingEscaped(const std::set<std::string>& written) {
    std::set<std::string> top;
    for (const auto& e : fs::directory_iterator(Base()))
        top.insert(e.path().filename().string());
    Check(top == std::set<std::string>{"out", "outside"} ||
          top == std::set<std::string>{"outside"});
    Check(fs::is_empty(Base() + "/outside"));
    std::set<std::string> files;
    if (top.count("out")) {
        const std::string out = Base() + "/out";
        for (const auto& e : fs::recursive_directory_iterator(out)) {
            const auto type = e.symlink_status().type();
            Check(type == fs::file_type::directory || type == fs::file_type::regular);
            if (type == fs::file_type::regular) files.insert(e.path().string().substr(out.size()));
        }
    }
    Check(files == written);
}

void Extract(const fw::Catalog& catalog, const std::string& root) {
    std::error_code ec;
    fs::remove_all(Base() + "/out", ec);
    fw::authoring::ExtractionFolder folder(Base() + "/out");
    std::set<std::string> landed;
    std::set<std::string> written;
    for (size_t i = 0; i < catalog.size(); ++i) {
        const std::string& name = catalog[i].Name;
        const bool usable = fw::IsUsableName(name);
        Check(catalog.Contains(name) == usable);
        std::vector<std::string> steps;
        try {
            steps = fw::authoring::ExtractionSteps(name, root);
        } catch (const std::runtime_error&) {
            continue;
        }
        Check(usable && !steps.empty());
        std::string path;
        for (const auto& step : steps) {
            Check(!step.empty() && step != "." && step != ".." && fw::IsUsableName(step));
            Check(step.find('/') == std::string::npos && step.find('\\') == std::string::npos);
            path += "/" + step;
        }
        if (catalog.Unreachable(i)) continue; // extract refuses these before any path
        const bool first = landed.insert(fw::FoldCase(path)).second;
        try {
            fw::OutputFile file = folder.Create(steps);
            file.Write(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(name.data()),
                                                name.size()));
            file.Commit();
            Check(first); // a path already given out is refused
            written.insert(path);
        } catch (const std::runtime_error&) {
            // Refused: a step that is a file already, a second entry on one path.
        }
    }
    CheckNothingEscaped(written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fw::ByteReader in(std::span<const uint8_t>(data, size), "fuzz.exe");
    try {
        const fw::EBookContents book = fw::LoadEBook(in);
        Extract(book.Catalog, book.Tail.SourceRoot);
        return 0;
    } catch (const fw::FormatError&) {
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\xFF', start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos || parts.size() > 64) break;
        start = end + 1;
    }
    fw::Catalog catalog;
    for (size_t i = 1; i < parts.size(); ++i)
        catalog.Add(parts[i], {});
    Extract(catalog, parts[0]);
    return 0;
}
