#include "reader/KeywordIndex.h"

#include "core/CaseFold.h"
#include "core/Entities.h"
#include "core/Utf8.h"
#include "reader/OneLine.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace fw::reader {

namespace {

bool Separator(char32_t code) {
    return code == ',' || code == ';' || code == 0xff0c || code == 0xff1b || code == 0x3001;
}

// Character references decoded as the text is walked, so that a decoded comma ("&#44;")
// never splits and the ";" of a reference is no separator; with `split`, the pieces
// between separators, each made one line.
std::vector<std::string> DecodedPieces(std::string_view stored, bool split) {
    std::vector<std::string> pieces;
    std::string piece;
    const auto take = [&] {
        std::string text = OneLine(piece, KeywordIndex::kMaxKeywordBytes);
        if (!text.empty()) pieces.push_back(std::move(text));
        piece.clear();
    };
    for (std::size_t i = 0; i < stored.size();) {
        if (stored[i] == '&') {
            if (const std::optional<EntityReference> reference = ReadEntityReference(stored, i)) {
                // "&lt;" and "&gt;" are the brackets they stand for here: the text is
                // shown as plain text, never read as markup.
                const char32_t code = reference->code == char32_t(kLtPlaceholder) ? U'<'
                                      : reference->code == char32_t(kGtPlaceholder)
                                          ? U'>'
                                          : reference->code;
                piece += EncodeUtf8(code);
                i = reference->end;
                continue;
            }
        }
        char32_t code = 0;
        std::size_t length = Utf8SequenceLength(stored.substr(i), code);
        if (length == 0) length = 1; // not UTF-8: dropped by OneLine
        if (split && Separator(code))
            take();
        else
            piece.append(stored.substr(i, length));
        i += length;
    }
    take();
    return pieces;
}

} // namespace

std::vector<std::string> SplitKeywords(std::string_view stored) {
    return DecodedPieces(stored, true);
}

std::string IndexPageTitle(const CatalogEntry& entry) {
    std::vector<std::string> title = DecodedPieces(entry.Def.Title, false);
    return title.empty() ? OneLine(entry.Name, KeywordIndex::kMaxKeywordBytes) : title.front();
}

void KeywordIndex::Build(const Catalog& catalog, const Order& less) {
    keywords_.clear();
    std::unordered_map<std::string, std::size_t> byFolded;
    // A file stored under several names (its stored bytes) counts once.
    std::set<std::pair<int32_t, int32_t>> pagesSeen;
    for (std::size_t i = 0; i < catalog.size(); ++i) {
        const CatalogEntry& entry = catalog[i];
        if (entry.Def.Keywords.empty() || entry.Def.NoIndex) continue;
        if (catalog.Unreachable(i)) continue;
        if (!pagesSeen.emplace(entry.Def.FileOffset, entry.Def.StoredSize).second) continue;
        for (std::string& keyword : SplitKeywords(entry.Def.Keywords)) {
            std::string folded = FoldCase(keyword);
            auto found = byFolded.find(folded);
            if (found == byFolded.end()) {
                if (keywords_.size() == kMaxKeywords) continue;
                found = byFolded.emplace(folded, keywords_.size()).first;
                keywords_.push_back({std::move(keyword), std::move(folded), {}});
            }
            std::vector<std::size_t>& entries = keywords_[found->second].entries;
            if (entries.empty() || entries.back() != i) entries.push_back(i);
        }
    }
    std::stable_sort(keywords_.begin(), keywords_.end(),
                     [&](const IndexKeyword& a, const IndexKeyword& b) {
                         if (less(a.text, b.text)) return true;
                         if (less(b.text, a.text)) return false;
                         return a.text < b.text; // equal to the order: by their bytes
                     });
}

std::vector<std::size_t> KeywordIndex::Matching(std::string_view filter) const {
    const std::string wanted = FoldCase(OneLine(filter, kMaxKeywordBytes));
    std::vector<std::size_t> found;
    found.reserve(wanted.empty() ? keywords_.size() : 64);
    for (std::size_t i = 0; i < keywords_.size(); ++i)
        if (wanted.empty() || keywords_[i].folded.find(wanted) != std::string::npos)
            found.push_back(i);
    return found;
}

} // namespace fw::reader
