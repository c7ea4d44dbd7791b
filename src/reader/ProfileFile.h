#pragma once
// A file in the Windows profile (INI) format, read as the system's profile functions read
// it:
// - lines end with LF, CR LF or CR; spaces and control characters around a line, a
//   section name, a key and a value are trimmed;
// - "[name]" starts a section (a missing "]" ends the name at the end of the line); lines
//   before the first section belong to none and are never read;
// - "key=value" is a key (the first "=" divides them); a value enclosed in a pair of
//   double or single quotes loses them; a line without "=" lists a key that has no
//   readable value; an empty key name lists nothing; a line starting with ";" is a comment;
// - section and key names compare without regard to letter case (non-ASCII letters of
//   UTF-8 text too); of two sections of one name the first is read, and so is the first
//   of two keys of one name in a section;
// - the key names of a section are read into 8192 bytes (each name and its terminating
//   zero, and a final zero): names that do not fit whole are not read;
// - a value is read into 1024 characters: longer values are cut to 1023 characters.
// Any text is a profile: nothing in it is an error.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fw::reader {

class ProfileFile {
public:
    static constexpr std::size_t kKeyNameBytes = 8192;
    static constexpr std::size_t kValueCharacters = 1023;

    ProfileFile() = default;
    // `text`: the file as UTF-8 (DecodeProfileText).
    explicit ProfileFile(std::string_view text);

    bool HasSection(std::string_view section) const;
    // The key names of the section in file order, as written (a name listed twice is
    // listed twice), as many as fit in kKeyNameBytes.
    std::vector<std::string> KeyNames(std::string_view section) const;
    // The value of a key; nothing when the section or the key is not there, or the key
    // has no readable value.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // The value, or `fallback` when there is none (GetPrivateProfileString).
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;

private:
    struct Entry {
        std::string key;
        std::optional<std::string> value;
    };
    struct Section {
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> firstOfKey; // folded key -> entry
    };
    const Section* FindSection(std::string_view name) const;

    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionOfName_; // folded name -> section
};

} // namespace fw::reader
