#pragma once
// Registry: the one store of per-user settings, a SQLite database.
//
// File: the one named by the environment variable FOLIOWEAVER_REGISTRY when it is set,
// otherwise $XDG_CONFIG_HOME/folioweaver/registry.db (~/.config/folioweaver/registry.db).
//
// Keys form a tree addressed by paths such as "\Software\Corvane\Fv98\Presentation\{...}":
// each "\" or "/" starts a new key level, empty levels are skipped ("a\\b", "\a\", "a/b"
// all name a > b), and the empty path is the root. Every key holds named, typed values
// (string, binary, integer, boolean). Key and value names are compared without regard to
// letter case (UTF-8 letters included) and kept as first written. Value names are listed
// in the order they were first written; rewriting a value keeps its place. Subkeys are
// listed in the order they were created.
//
// Failures are quiet by design: a read that fails (no file, a damaged or unreadable
// database, a missing key or value, a value of another type) reads as empty, 0 or false;
// a write that fails returns false and changes nothing. Every write is one transaction,
// so a failed or interrupted write never leaves the store half-written. Several
// connections and processes may use one file at once (write-ahead log, busy timeout).
// One Registry object may be shared by threads.
//
// Typical use:
//   Registry reg;                                       // the user's store
//   reg.WriteString(keys.interfaceKey, "Toolbar", "1");
//   std::string v = reg.ReadString(keys.interfaceKey, "Toolbar");
//   if (auto toolbar = reg.FindBool(keys.interfaceKey, "Toolbar")) ...   // stored or not

#include "core/Error.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace fw {

enum class RegValueType { String = 1, Binary = 2, Integer = 3, Boolean = 4 };

// A value as the store holds it: its type and contents, read as the Read functions read
// them.
struct RegistryValue {
    RegValueType Type = RegValueType::String;
    std::string Bytes;       // a string's or binary value's bytes
    std::int64_t Number = 0; // an integer's or boolean's number

    // A string value's text; other types read as empty.
    std::string AsString() const { return Type == RegValueType::String ? Bytes : std::string(); }
    // An integer or boolean value's number (they read as each other: false 0, true 1);
    // other types read as `fallback`.
    std::int64_t AsInteger(std::int64_t fallback) const {
        return Type == RegValueType::Integer || Type == RegValueType::Boolean ? Number : fallback;
    }
    // As AsInteger, non-zero true.
    bool AsBool(bool fallback) const {
        return Type == RegValueType::Integer || Type == RegValueType::Boolean ? Number != 0
                                                                              : fallback;
    }
};

class Registry {
public:
    // How long one operation waits, in all, for a store another program holds locked.
    static constexpr std::chrono::milliseconds kDefaultLockWait{3000};

    // The user's store (see above).
    Registry();
    // The store in `file` (created when missing, with its folder).
    explicit Registry(std::string file, std::chrono::milliseconds lockWait = kDefaultLockWait);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // FOLIOWEAVER_REGISTRY, or $XDG_CONFIG_HOME (else $HOME/.config) + "/folioweaver/registry.db".
    static std::string DefaultFile();
    const std::string& File() const { return file_; }

    // Every operation below throws RegistryError when the store cannot be used.
    // Keys.
    bool KeyExists(std::string_view key) const;
    bool CreateKey(std::string_view key); // with every missing level above it; true
    // With everything below it (the root only empties); false when there is no such key.
    bool DeleteKey(std::string_view key);
    std::vector<std::string> SubKeyNames(std::string_view key) const;

    // Values. Writing creates the key when needed and returns true (a write that cannot be
    // made throws). DeleteValue returns false when there is no such value.
    std::vector<std::string> ValueNames(std::string_view key) const;
    bool ValueExists(std::string_view key, std::string_view name) const;
    std::optional<RegValueType> ValueType(std::string_view key, std::string_view name) const;

    std::string ReadString(std::string_view key, std::string_view name) const;
    // Integer and boolean values read as each other (false 0, true 1, non-zero true).
    std::int64_t ReadInteger(std::string_view key, std::string_view name,
                             std::int64_t fallback = 0) const;
    bool ReadBool(std::string_view key, std::string_view name, bool fallback = false) const;
    std::vector<std::uint8_t> ReadBinary(std::string_view key, std::string_view name) const;

    // One query each, for a caller that tells a missing value from a stored one: the value
    // whatever its type; a string value; an integer or boolean value (non-zero true); an
    // integer value. nullopt when the value is missing or of another type.
    std::optional<RegistryValue> Find(std::string_view key, std::string_view name) const;
    std::optional<std::string> FindString(std::string_view key, std::string_view name) const;
    std::optional<bool> FindBool(std::string_view key, std::string_view name) const;
    std::optional<std::int64_t> FindInteger(std::string_view key, std::string_view name) const;

    bool WriteString(std::string_view key, std::string_view name, std::string_view value);
    bool WriteInteger(std::string_view key, std::string_view name, std::int64_t value);
    bool WriteBool(std::string_view key, std::string_view name, bool value);
    bool WriteBinary(std::string_view key, std::string_view name,
                     std::span<const std::uint8_t> value);
    bool DeleteValue(std::string_view key, std::string_view name);

private:
    enum class Access { Read, Write };
    // Runs one operation: the lock wait starts, the store is opened when it is not yet, a
    // write is refused on a read-only store, and every database failure becomes a
    // RegistryError.
    template <class Fn> auto Run(Access access, Fn&& fn) const;
    void Open() const;
    static int OnBusy(void* self, int count);
    std::optional<std::int64_t> FindKey(std::string_view key) const;
    bool Write(std::string_view key, std::string_view name, RegValueType type, const void* data,
               std::size_t size, std::int64_t number);

    std::string file_;
    std::chrono::milliseconds lockWait_;
    mutable std::mutex lock_;
    mutable sqlite3* db_ = nullptr;
    mutable bool readOnly_ = false;
    // The end of the current operation's lock wait.
    mutable std::chrono::steady_clock::time_point deadline_;
};

} // namespace fw
