#pragma once
// Saved searches (".fws" files): one result tab written to a file and read back into a new
// tab, or used to narrow a search to its hits.
//
// Layout, all integers little-endian, in this order:
//
//   16 bytes       identifier of the eBook that wrote the file (EBookId, GUID layout)
//   StreamCString  the tab's caption
//   StreamCString  the tab's description
//   i32            node count N
//   N times        StreamCString  node caption
//                  StreamString   Url of the node's location (the catalog name)
//                  u8             IsFrameset of the node's location (1: a frameset page)
//
// Texts are written with a length of at least 1 (an empty text is one zero byte); a
// reader takes length 0 as an empty text. A file is only read by the eBook that wrote it.

#include "core/ByteReader.h"
#include "core/ByteWriter.h"
#include "core/EBookFile.h"
#include "search/Error.h"
#include "search/Searcher.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fw::search {

struct SavedSearch {
    EBookIdBytes EBookId{};
    std::string Caption;
    std::string Description;
    std::vector<SearchHit> Nodes; // in the tab's order

    bool operator==(const SavedSearch&) const = default;
};

void WriteSavedSearch(ByteWriter& out, const SavedSearch& search);

// Reads a whole saved search from the reader's position to its end. Throws
// ForeignSavedSearchError when the identifier is not `expectedId`, and FormatError
// naming the file and the field when the file is cut short, a count or length does not fit
// what follows, or bytes follow the last node.
SavedSearch ReadSavedSearch(ByteReader& in, const EBookIdBytes& expectedId);

// The file at `path`, read as above. Throws FormatError as well when it is no regular file
// or cannot be opened.
SavedSearch LoadSavedSearchFile(const std::string& path, const EBookIdBytes& expectedId);

// Writes the file at `path` through the program's output file (a temporary file renamed
// over the target only when complete: a failure leaves what was there); the target may be
// none of the files `inputs` names. Throws FileError naming the file (FormatError
// when a text is too long for its framing).
void SaveSavedSearchFile(const std::string& path, const SavedSearch& search,
                         const std::vector<std::string>& inputs = {});

// The caption of the search tool button, which begins a tab's description; the window
// uses its own (translated) caption.
inline constexpr std::string_view kSearchButtonCaption = "搜索";

// A result tab's caption: the search text, or its first 10 bytes (never part of a
// character) followed by "..." when it is longer.
std::string ResultTabCaption(std::string_view searchText);

// A result tab's description: the search button's caption, ": ", the search text and,
// for a search in the results of another tab, that tab's description in parentheses.
std::string ResultTabDescription(std::string_view buttonCaption, std::string_view searchText,
                                 const std::string* narrowedFrom = nullptr);

} // namespace fw::search
