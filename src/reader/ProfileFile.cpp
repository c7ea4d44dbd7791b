/*
 * Parses profile text once into sections_, each holding its entries in file order plus a map from
 * folded key to the first entry of that key, and sectionOfName_, which maps a folded section name
 * to a section index. The constructor does all the parsing. FindSection is the shared lookup
 * behind HasSection, KeyNames and Value, and ReadString wraps Value with a fallback.
 */
#include "reader/ProfileFile.h"

#include "core/CaseFold.h"
#include "core/PathOps.h"
#include "core/Utf8.h"

namespace fw::reader {

namespace {

// Strips one pair of matching quotes only: a value written as abc in double quotes gives abc, a
// value that opens with a single quote and closes with a double quote stays as it is, and so does
// a lone quote of size 1.
std::string Unquoted(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

ProfileFile::ProfileFile(std::string_view text) {
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = Trim(text.substr(pos, end - pos));
        // Skips one CR, one LF or one CR LF, so in "a", CR, LF, "b" the first line ends at 1 and
        // reading resumes at 3, with no empty line between.
        pos = end;
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;

        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // Without "]" the name runs to the end of the line, so "[Menu" names Menu.
            const std::string_view inside = std::string_view(line).substr(
                1, close == std::string::npos ? std::string::npos : close - 1);
            // A second section of a name is not read.
            const auto [at, isNew] = sectionOfName_.try_emplace(FoldCase(Trim(inside)), 0);
            // Cleared for a repeated name, so the check below skips that section's keys, just as
            // it skips lines before the first section.
            current = nullptr;
            if (isNew) {
                // The map holds an index rather than a pointer because later emplace_back calls
                // can move the sections.
                at->second = sections_.size();
                current = &sections_.emplace_back();
            }
            continue;
        }
        if (!current) continue;
        const std::size_t equals = line.find('=');
        Entry entry;
        entry.key = Trim(std::string_view(line).substr(0, equals));
        // A line such as "=x" adds no entry, so KeyNames does not list it.
        if (entry.key.empty()) continue;
        if (equals != std::string::npos) {
            const std::string value = Unquoted(Trim(std::string_view(line).substr(equals + 1)));
            entry.value = std::string(CutToCharacters(value, kValueCharacters));
        }
        // try_emplace keeps the index of the first spelling of a folded key, while every entry is
        // kept, so duplicates still appear in KeyNames.
        current->firstOfKey.try_emplace(FoldCase(entry.key), current->entries.size());
        current->entries.push_back(std::move(entry));
    }
}

const ProfileFile::Section* ProfileFile::FindSection(std::string_view name) const {
    const auto it = sectionOfName_.find(FoldCase(name));
    return it == sectionOfName_.end() ? nullptr : &sections_[it->second];
}

bool ProfileFile::HasSection(std::string_view section) const {
    return FindSection(section) != nullptr;
}

std::vector<std::string> ProfileFile::KeyNames(std::string_view section) const {
    std::vector<std::string> names;
    const Section* s = FindSection(section);
    if (!s) return names;
    std::size_t used = 1; // the final zero
    for (const Entry& e : s->entries) {
        // Stops at the first name that does not fit, even if shorter ones follow: two 4095-byte
        // names need 1+4096=4097 and then 8193 bytes, so only the first is returned.
        if (used + e.key.size() + 1 > kKeyNameBytes) break;
        used += e.key.size() + 1;
        names.push_back(e.key);
    }
    return names;
}

std::optional<std::string> ProfileFile::Value(std::string_view section,
                                              std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    const auto it = s->firstOfKey.find(FoldCase(key));
    if (it == s->firstOfKey.end()) return std::nullopt;
    return s->entries[it->second].value;
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    std::optional<std::string> value = Value(section, key);
    return value ? std::move(*value) : std::string(fallback);
}

} // namespace fw::reader
