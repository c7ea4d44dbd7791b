#include "search/SavedSearch.h"

#include "core/Messages.h"
#include "core/StreamStrings.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace fw::search {

namespace {

// The fewest bytes a node takes: an absent caption (2), an empty Url (4) and the flag (1).
constexpr std::uint64_t kSmallestNode = 2 + 4 + 1;
constexpr std::size_t kTabCaptionBytes = 10;

// Read and write for everyone, as the process's umask allows (read from /proc, so that
// other threads never see it changed).
mode_t OutputMode() {
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            unsigned value = 0;
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = mode_t(value);
                break;
            }
        }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

// Stands in for the program's shared output file until it exists: the bytes go to a
// hidden temporary file in the target's folder, which is flushed to disk and renamed over
// the target; whatever sat at the target (a file, a link) is replaced, never written
// through, and a failure leaves it as it was.
void WriteOutputFileForNow(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const auto fail = [&](const char* what) {
        throw std::runtime_error(std::string("cannot ") + what + " " + path + ": " +
                                 std::strerror(errno));
    };
    const std::filesystem::path target(path);
    std::string folder = target.parent_path().string();
    if (folder.empty()) folder = ".";
    std::string pattern = folder + "/." + target.filename().string() + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) fail("create");
    const auto abandon = [&](const char* what) {
        const int error = errno;
        ::close(fd);
        ::unlink(pattern.c_str());
        errno = error;
        fail(what);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) abandon("write");
        done += static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, OutputMode()) != 0 || ::fsync(fd) != 0) abandon("write");
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        errno = error;
        fail("write");
    }
    if (::rename(pattern.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        errno = error;
        fail("replace");
    }
}

} // namespace

ESavedSearchOfAnotherEBook::ESavedSearchOfAnotherEBook() : std::runtime_error(MessageText(3)) {}

void WriteSavedSearch(ByteWriter& out, const SavedSearch& search) {
    out.WriteBytes(search.EBookId.data(), search.EBookId.size());
    WriteStreamCString(out, std::string_view(search.Caption), "caption");
    WriteStreamCString(out, std::string_view(search.Description), "description");
    if (search.Nodes.size() > std::size_t(std::numeric_limits<int32_t>::max()))
        throw FormatError(out.name() + ": too many nodes");
    out.WriteI32(static_cast<int32_t>(search.Nodes.size()));
    for (const SearchHit& node : search.Nodes) {
        WriteStreamCString(out, std::string_view(node.Caption), "node caption");
        node.Location.SaveToStream(out);
    }
}

SavedSearch ReadSavedSearch(ByteReader& in, const EBookIdBytes& expectedId) {
    SavedSearch search;
    in.ReadInto(search.EBookId.data(), search.EBookId.size(), "eBook identifier");
    if (search.EBookId != expectedId) throw ESavedSearchOfAnotherEBook();
    search.Caption = ReadStreamCString(in, "caption").value_or(std::string());
    search.Description = ReadStreamCString(in, "description").value_or(std::string());
    const int32_t count = in.ReadI32("node count");
    if (count < 0) in.Fail("node count " + std::to_string(count) + " is negative");
    if (std::uint64_t(count) > in.remaining() / kSmallestNode) {
        in.Fail("node count " + std::to_string(count) + " needs at least " +
                std::to_string(std::uint64_t(count) * kSmallestNode) + " bytes, only " +
                std::to_string(in.remaining()) + " left");
    }
    search.Nodes.reserve(std::size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        ByteReader::Scope scope(in, [i] { return "node " + std::to_string(i + 1); });
        SearchHit node;
        node.Caption = ReadStreamCString(in, "caption").value_or(std::string());
        node.Location = TLocationObject::CreateFromStream(in);
        search.Nodes.push_back(std::move(node));
    }
    if (!in.atEnd()) {
        in.Fail(std::to_string(in.remaining()) + " bytes follow the last node at offset " +
                std::to_string(in.position()));
    }
    return search;
}

SavedSearch LoadSavedSearchFile(const std::string& path, const EBookIdBytes& expectedId) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw FormatError(path + ": cannot open: " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw FormatError(path + ": not a regular file");
    ByteReader in = ByteReader::OpenFile(path);
    return ReadSavedSearch(in, expectedId);
}

void SaveSavedSearchFile(const std::string& path, const SavedSearch& search) {
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes, path);
    WriteSavedSearch(out, search);
    WriteOutputFileForNow(path, bytes);
}

std::string ResultTabCaption(std::string_view searchText) {
    if (searchText.size() <= kTabCaptionBytes) return std::string(searchText);
    std::size_t cut = kTabCaptionBytes;
    // Back to the first byte of the character that the cut would split.
    while (cut > 0 && (static_cast<unsigned char>(searchText[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(searchText.substr(0, cut)) + "...";
}

std::string ResultTabDescription(std::string_view buttonCaption, std::string_view searchText,
                                 const std::string* narrowedFrom) {
    std::string description = std::string(buttonCaption) + ": " + std::string(searchText);
    if (narrowedFrom) description += " (" + *narrowedFrom + ")";
    return description;
}

} // namespace fw::search
