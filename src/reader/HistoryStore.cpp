/*
 * Stores each listed History entry as one Registry string under the eBook's History subkey, named
 * by a hash of the title. Loading goes back through History::Add, which sorts the entries again
 * and applies its own limits.
 */
#include "reader/HistoryStore.h"

#include <cstdint>
#include <cstdio>

namespace fw::reader {

namespace {

// The value name of a title: its 64-bit FNV-1a hash in hexadecimal.
std::string ValueName(std::string_view title) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : title) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

std::string HistoryKey(std::string_view eBookKey) {
    std::string key(eBookKey);
    // A separator is added only when missing: "K\" and "K" both give "K\History", and an empty key
    // gives just "History".
    if (!key.empty() && key.back() != '\\') key += '\\';
    return key + "History";
}

void LoadHistory(const Registry& registry, std::string_view eBookKey, History& history) {
    const std::string key = HistoryKey(eBookKey);
    for (const std::string& name : registry.ValueNames(key)) {
        // Stops once History is full, since any further Add would be refused.
        if (history.size() >= History::kMaxEntries) break;
        const std::string value = registry.ReadString(key, name);
        // The split is at the first line break, so a title may itself hold line breaks but a
        // location may not; KeepVisit refuses such locations.
        const std::size_t cut = value.find('\n');
        if (cut == std::string::npos) continue;
        const std::string_view title = std::string_view(value).substr(cut + 1);
        if (title.size() > History::kMaxTitleBytes) continue;
        history.Add(title, std::string_view(value).substr(0, cut));
    }
}

void KeepVisit(Registry& registry, std::string_view eBookKey, const HistoryEntry& entry) {
    if (entry.title.empty() || entry.title.size() > History::kMaxTitleBytes ||
        entry.location.find('\n') != std::string::npos)
        return;
    registry.WriteString(HistoryKey(eBookKey), ValueName(entry.title),
                         entry.location + '\n' + entry.title);
}

} // namespace fw::reader
