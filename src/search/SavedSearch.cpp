/*
 * Writes and reads the saved-search layout from the header, and adds file loading, file saving and
 * the texts for a result tab. WriteSavedSearch emits the identifier, caption, description, node
 * count and each node's caption and location. ReadSavedSearch checks the identifier first, bounds
 * the node count by the bytes left before reserving, and rejects bytes after the last node. Saving
 * builds the whole byte image in memory before the output file is opened, written and committed.
 */
#include "search/SavedSearch.h"
#include "core/FormatLimits.h"

#include "core/Messages.h"
#include "core/OutputFile.h"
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

} // namespace

ForeignSavedSearchError::ForeignSavedSearchError() : Error(MessageText(3)) {}

void WriteSavedSearch(ByteWriter& out, const SavedSearch& search) {
    out.WriteBytes(search.EBookId.data(), search.EBookId.size());
    WriteStreamCString(out, std::string_view(search.Caption), "caption");
    WriteStreamCString(out, std::string_view(search.Description), "description");
    // The count goes out as an i32, so it is bounded before the narrowing cast.
    if (search.Nodes.size() > kMaxFieldValue) throw FormatError(out.name() + ": too many nodes");
    out.WriteI32(static_cast<int32_t>(search.Nodes.size()));
    for (const SearchHit& node : search.Nodes) {
        WriteStreamCString(out, std::string_view(node.Caption), "node caption");
        node.Location.SaveToStream(out);
    }
}

SavedSearch ReadSavedSearch(ByteReader& in, const EBookIdBytes& expectedId) {
    SavedSearch search;
    in.ReadInto(search.EBookId.data(), search.EBookId.size(), "eBook identifier");
    // The identifier is checked before anything else is read, so a file from another eBook fails
    // with its own error rather than as a format fault.
    if (search.EBookId != expectedId) throw ForeignSavedSearchError();
    search.Caption = ReadStreamCString(in, "caption").value_or(std::string());
    search.Description = ReadStreamCString(in, "description").value_or(std::string());
    const int32_t count = in.ReadI32("node count");
    if (count < 0) in.Fail("node count " + std::to_string(count) + " is negative");
    // Every node needs at least 7 bytes, so with 70 bytes left a count of 11 fails (70 / 7 = 10).
    // A corrupt count is rejected here, before reserve can ask for huge memory.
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
        node.Location = PageLocation::CreateFromStream(in);
        search.Nodes.push_back(std::move(node));
    }
    // A saved search must fill its input exactly.
    if (!in.atEnd()) {
        in.Fail(std::to_string(in.remaining()) + " bytes follow the last node at offset " +
                std::to_string(in.position()));
    }
    return search;
}

SavedSearch LoadSavedSearchFile(const std::string& path, const EBookIdBytes& expectedId) {
    struct stat st {};
    // Checked before opening, so a directory or device gives a plain error instead of being read.
    if (::stat(path.c_str(), &st) != 0)
        throw FormatError(path + ": cannot open: " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw FormatError(path + ": not a regular file");
    ByteReader in = ByteReader::OpenFile(path);
    return ReadSavedSearch(in, expectedId);
}

void SaveSavedSearchFile(const std::string& path, const SavedSearch& search,
                         const std::vector<std::string>& inputs) {
    // Serialising first means a FormatError from a too-long text is thrown before the output file
    // exists.
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes, path);
    WriteSavedSearch(out, search);
    OutputOptions options;
    for (const std::string& input : inputs)
        if (auto id = IdentifyFile(input)) options.Inputs.push_back(*id);
    OutputFile file(path, options);
    file.Write(bytes);
    file.Commit();
}

std::string ResultTabCaption(std::string_view searchText) {
    if (searchText.size() <= kTabCaptionBytes) return std::string(searchText);
    // For a 12-byte text whose byte 10 continues a 3-byte character starting at byte 9, cut
    // becomes 9 and the caption is those 9 bytes plus "...".
    std::size_t cut = kTabCaptionBytes;
    // Back to the first byte of the character that the cut would split.
    while (cut > 0 && (static_cast<unsigned char>(searchText[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(searchText.substr(0, cut)) + "...";
}

std::string ResultTabDescription(std::string_view buttonCaption, std::string_view searchText,
                                 const std::string* narrowedFrom) {
    std::string description = std::string(buttonCaption) + ": " + std::string(searchText);
    // A null narrowedFrom adds no parentheses.
    if (narrowedFrom) description += " (" + *narrowedFrom + ")";
    return description;
}

} // namespace fw::search
