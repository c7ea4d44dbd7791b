/*
 * Keeps a tree of named keys holding typed values in an SQLite file: reg_keys links each key to
 * its parent, starting at the root row, and reg_values holds each key's values with an insertion
 * order. Names are matched through their FoldCase form and stored with their first spelling. Every
 * public operation goes through Run, which takes the in-process mutex, sets the deadline the busy
 * handler waits against, opens the store on first use and turns SqlFailure into RegistryError.
 * Writes run inside a BEGIN IMMEDIATE transaction, so a key path and its value are created
 * together or not at all.
 */
#include "core/Registry.h"

#include "core/CaseFold.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fw {

namespace {

// The root row the schema inserts; an empty key path resolves to it, and DeleteKey never removes
// it.
constexpr std::int64_t kRootId = 1;

// The unique indexes on (parent, fold) and (key, fold) keep sibling names distinct without regard
// to case; ord orders a key's values and data holds text, blob or integer by type.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS reg_keys(
    id INTEGER PRIMARY KEY,
    parent INTEGER,
    name TEXT NOT NULL,
    fold TEXT NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS reg_keys_child ON reg_keys(parent, fold);
CREATE TABLE IF NOT EXISTS reg_values(
    key INTEGER NOT NULL,
    ord INTEGER NOT NULL,
    name TEXT NOT NULL,
    fold TEXT NOT NULL,
    type INTEGER NOT NULL,
    data,
    PRIMARY KEY(key, fold));
CREATE INDEX IF NOT EXISTS reg_values_order ON reg_values(key, ord);
INSERT OR IGNORE INTO reg_keys(id, parent, name, fold) VALUES(1, NULL, '', '');
PRAGMA user_version = 1;
)sql";

// A failing database call inside an operation; Run() turns it into a RegistryError.
struct SqlFailure {
    int code;            // the extended result code
    std::string message; // the database's own text
};

[[noreturn]] void ThrowSql(sqlite3* db, int rc) {
    // Prefers the connection's own message and falls back to the generic text for the code when
    // there is no connection or message.
    const char* text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw SqlFailure{rc, text ? text : sqlite3_errstr(rc)};
}

// One prepared statement; every failure throws SqlFailure.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) : db_(db) {
        const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            // sqlite3_finalize accepts a null statement, so this is harmless when prepare produced
            // none.
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            ThrowSql(db, rc);
        }
    }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    void Bind(int i, std::int64_t v) { Check(sqlite3_bind_int64(stmt_, i, v)); }
    void Bind(int i, std::string_view v) {
        // An empty view may have no data pointer; bind "" rather than NULL.
        Check(sqlite3_bind_text64(stmt_, i, v.data() ? v.data() : "", v.size(), SQLITE_TRANSIENT,
                                  SQLITE_UTF8));
    }
    // A zero-length value is bound as an empty blob rather than a null, and data may then be null.
    void BindBlob(int i, const void* data, std::size_t size) {
        Check(size == 0 ? sqlite3_bind_zeroblob(stmt_, i, 0)
                        : sqlite3_bind_blob64(stmt_, i, data, size, SQLITE_TRANSIENT));
    }
    // True for a row, false when done.
    bool Row() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Any result other than a row or done throws, so Row never returns on an error.
        ThrowSql(db_, rc);
    }
    void Run() {
        while (Row()) {
        }
    }
    std::int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string Bytes(int col) {
        // Asking for the blob before its length follows SQLite's order; a NULL column or zero
        // length gives an empty string.
        const void* p = sqlite3_column_blob(stmt_, col);
        const int n = sqlite3_column_bytes(stmt_, col);
        return p && n > 0 ? std::string(static_cast<const char*>(p), std::size_t(n))
                          : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) ThrowSql(db_, rc);
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) ThrowSql(db, rc);
}

// A write transaction, rolled back unless committed.
class Transaction {
public:
    explicit Transaction(sqlite3* db) : db_(db) {
        // IMMEDIATE takes the write lock at once, so a lock held by another program is waited for
        // here under the busy handler rather than failing halfway through.
        Exec(db, "BEGIN IMMEDIATE");
        open_ = true;
    }
    ~Transaction() {
        if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        Exec(db_, "COMMIT"); // on failure the destructor rolls back
        open_ = false;
    }

private:
    sqlite3* db_;
    bool open_ = false;
};

// Both separators split, and empty parts are dropped: "Software\\Foo//Bar/" gives Software, Foo,
// Bar, and "" gives none, the root.
std::vector<std::string_view> SplitKeyPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::optional<std::int64_t> ChildKey(sqlite3* db, std::int64_t parent, std::string_view name) {
    Stmt s(db, "SELECT id FROM reg_keys WHERE parent = ?1 AND fold = ?2");
    s.Bind(1, parent);
    s.Bind(2, FoldCase(name));
    if (!s.Row()) return std::nullopt;
    return s.Int(0);
}

// Inside a write transaction: the key's id, every missing level created.
std::int64_t MakeKey(sqlite3* db, std::string_view path) {
    std::int64_t id = kRootId;
    for (std::string_view part : SplitKeyPath(path)) {
        if (auto child = ChildKey(db, id, part)) {
            id = *child;
            continue;
        }
        Stmt ins(db, "INSERT INTO reg_keys(parent, name, fold) VALUES(?1, ?2, ?3)");
        ins.Bind(1, id);
        ins.Bind(2, part);
        ins.Bind(3, FoldCase(part));
        ins.Run();
        id = sqlite3_last_insert_rowid(db);
    }
    return id;
}

// Creates each missing folder of `file` with mode 0700.
void MakeParentFolders(const std::string& file) {
    // Starts at 1 so a leading "/" gives no empty folder; "/h/u/x.db" checks "/h" and "/h/u". A
    // failing mkdir is ignored here; the open then fails.
    for (std::size_t p = file.find('/', 1); p != std::string::npos; p = file.find('/', p + 1)) {
        const std::string dir = file.substr(0, p);
        struct stat st;
        if (stat(dir.c_str(), &st) != 0) ::mkdir(dir.c_str(), 0700);
    }
}

RegistryError::Fault FaultOf(int code) {
    // The low byte of an extended result code is its primary code, so any SQLITE_BUSY variant maps
    // to Locked.
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return RegistryError::Fault::Locked;
    case SQLITE_READONLY:
    case SQLITE_FULL:
        return RegistryError::Fault::ReadOnly;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
        return RegistryError::Fault::Unreadable;
    default: // SQLITE_NOTADB, SQLITE_CORRUPT, a missing table ...
        return RegistryError::Fault::Damaged;
    }
}

std::string Describe(RegistryError::Fault fault, const std::string& detail,
                     std::chrono::milliseconds wait) {
    switch (fault) {
    case RegistryError::Fault::Locked:
        return "the settings store is locked by another program (waited " +
               std::to_string(wait.count()) + " ms): " + detail;
    case RegistryError::Fault::ReadOnly:
        return "the settings store cannot be written: " + detail;
    case RegistryError::Fault::Unreadable:
        return "the settings store cannot be opened or read: " + detail;
    case RegistryError::Fault::Damaged:
        break;
    }
    return "the settings store is damaged or is no settings store: " + detail;
}

} // namespace

Registry::Registry() : Registry(DefaultFile()) {}

Registry::Registry(std::string file, std::chrono::milliseconds lockWait)
    : file_(std::move(file)), lockWait_(lockWait) {}

Registry::~Registry() {
    if (db_) sqlite3_close_v2(db_);
}

std::string Registry::DefaultFile() {
    // Order: FOLIOWEAVER_REGISTRY if set and nonempty, then XDG_CONFIG_HOME if absolute, then
    // HOME/.config, or /tmp/.config without HOME.
    if (const char* f = std::getenv("FOLIOWEAVER_REGISTRY"); f && *f) return f;
    std::string config;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') {
        config = x;
    } else {
        const char* home = std::getenv("HOME");
        config = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    return config + "/folioweaver/registry.db";
}

// The busy handler: waits in growing steps until the operation's lock wait has run out.
int Registry::OnBusy(void* self, int count) {
    // self is the Registry passed to sqlite3_busy_handler in Open.
    const auto* registry = static_cast<const Registry*>(self);
    const auto left = registry->deadline_ - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    // Steps grow 1, 2, 4, 8, 16, then stay at 32 ms, since the shift is capped at 5; each sleep is
    // cut to the time left, and returning 0 makes SQLite report the lock.
    const std::chrono::milliseconds step(std::min(50, 1 << std::min(count, 5)));
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(step, left));
    return 1;
}

template <class Fn> auto Registry::Run(Access access, Fn&& fn) const {
    // The one connection is opened without SQLite's own mutex, so this lock serialises every use
    // of it; each operation gets the full lockWait_ from here.
    std::lock_guard guard(lock_);
    deadline_ = std::chrono::steady_clock::now() + lockWait_;
    try {
        Open();
        // A write to a store opened read-only is refused before fn runs, with the same message a
        // failed write would give.
        if (access == Access::Write && readOnly_)
            throw RegistryError(
                RegistryError::Fault::ReadOnly, file_,
                file_ + ": " +
                    Describe(RegistryError::Fault::ReadOnly, "it can only be read", lockWait_));
        return fn();
    } catch (const SqlFailure& failure) {
        const RegistryError::Fault fault = FaultOf(failure.code);
        throw RegistryError(fault, file_,
                            file_ + ": " + Describe(fault, failure.message, lockWait_));
    }
}

namespace {

// Opens `file` for reading and writing (created when missing), else for reading only: a
// file that may not be written is still read. Throws SqlFailure when neither works.
void OpenConnection(const std::string& file, sqlite3*& db) {
    int rc =
        sqlite3_open_v2(file.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) return;
    // The failed handle is closed before retrying read-only, whether or not SQLite gave one.
    sqlite3_close_v2(db);
    db = nullptr;
    rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // The operating system's error, when SQLite recorded one, is added to the message.
        const int error = db ? sqlite3_system_errno(db) : 0;
        std::string detail = sqlite3_errstr(rc);
        if (error != 0) detail += std::string(" (") + std::strerror(error) + ")";
        throw SqlFailure{rc, detail};
    }
}

// The structure of every page is checked once, so that a damaged store is found here and
// not by whichever read happens to touch a damaged page. Returns whether the store holds
// its tables.
bool CheckStore(sqlite3* db) {
    {
        // quick_check(1) reports at most one problem; any first row other than "ok" means damage.
        Stmt check(db, "PRAGMA quick_check(1)");
        if (check.Row() && check.Bytes(0) != "ok") throw SqlFailure{SQLITE_CORRUPT, check.Bytes(0)};
    }
    Stmt t(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
               "name IN ('reg_keys', 'reg_values')");
    // Only both tables together count as a store.
    return t.Row() && t.Int(0) == 2;
}

// A store that may be written: its log, its durability, and its tables when it is new.
void PrepareWritable(sqlite3* db, bool tables) {
    // The log lets readers and one writer work at once. A file system without the shared
    // memory it needs keeps the rollback journal; only a lock is an error here.
    if (sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK &&
        FaultOf(sqlite3_extended_errcode(db)) == RegistryError::Fault::Locked)
        ThrowSql(db, sqlite3_extended_errcode(db));
    // With the write-ahead log, NORMAL keeps the store consistent through a crash; only the
    // last writes before a power loss may be missing.
    Exec(db, "PRAGMA synchronous = NORMAL");
    // A new store gets its tables; an existing one is opened without a write, so that it is
    // read while another program writes.
    if (!tables) {
        // The schema runs only for a store missing its tables, inside one transaction, so a
        // half-made store is never committed.
        Transaction t(db);
        Exec(db, kSchema);
        t.Commit();
    }
}

} // namespace

// Runs once per Registry: after success db_ is kept; a failure leaves db_ null so the next
// operation tries again.
void Registry::Open() const {
    if (db_) return;
    if (file_.empty()) throw SqlFailure{SQLITE_CANTOPEN, "no file is named for the settings store"};
    MakeParentFolders(file_);
    struct stat st;
    const bool existed = stat(file_.c_str(), &st) == 0;
    sqlite3* db = nullptr;
    // Closes the connection unless it is kept.
    struct Closer {
        sqlite3*& db;
        ~Closer() {
            if (db) sqlite3_close_v2(db);
        }
    } closer{db};
    OpenConnection(file_, db);
    // Only a file this call created is narrowed to owner read and write.
    if (!existed) ::chmod(file_.c_str(), 0600);
    sqlite3_extended_result_codes(db, 1);
    // The busy handler reads deadline_, which Run sets before each operation.
    sqlite3_busy_handler(db, &Registry::OnBusy, const_cast<Registry*>(this));
    // A file that could only be opened read-only, or a read-only file system, gives 1 here.
    const bool readOnly = sqlite3_db_readonly(db, "main") == 1;

    // Checked before any write, so a damaged file is reported and left untouched.
    const bool tables = CheckStore(db);
    if (!readOnly) {
        PrepareWritable(db, tables);
    } else if (!tables) {
        // A store that may only be read must be one already.
        throw SqlFailure{SQLITE_CORRUPT, "it holds no settings"};
    }
    // Set only once the connection is fully prepared, together with db_.
    readOnly_ = readOnly;
    db_ = std::exchange(db, nullptr);
}

// Walks the path without creating anything; it uses db_ directly and is only called inside Run.
std::optional<std::int64_t> Registry::FindKey(std::string_view key) const {
    std::int64_t id = kRootId;
    for (std::string_view part : SplitKeyPath(key)) {
        auto child = ChildKey(db_, id, part);
        if (!child) return std::nullopt;
        id = *child;
    }
    return id;
}

bool Registry::KeyExists(std::string_view key) const {
    return Run(Access::Read, [&] { return FindKey(key).has_value(); });
}

bool Registry::CreateKey(std::string_view key) {
    return Run(Access::Write, [&] {
        Transaction t(db_);
        MakeKey(db_, key);
        t.Commit();
        return true;
    });
}

bool Registry::DeleteKey(std::string_view key) {
    // A missing key returns false; the Transaction destructor then rolls back the unchanged
    // transaction.
    return Run(Access::Write, [&] {
        Transaction t(db_);
        const auto id = FindKey(key);
        if (!id) return false;
        // The recursive query collects the key and every key below it.
        static constexpr const char* kBelow =
            "WITH RECURSIVE below(id) AS (SELECT ?1 UNION ALL "
            "SELECT k.id FROM reg_keys k JOIN below b ON k.parent = b.id) ";
        Stmt values(db_, (std::string(kBelow) +
                          "DELETE FROM reg_values WHERE key IN (SELECT id FROM below)")
                             .c_str());
        values.Bind(1, *id);
        values.Run();
        // Values go first, then keys; the root is excluded, so deleting "" clears everything but
        // keeps the root row.
        Stmt keys(db_, (std::string(kBelow) +
                        "DELETE FROM reg_keys WHERE id IN (SELECT id FROM below) AND id <> 1")
                           .c_str());
        keys.Bind(1, *id);
        keys.Run();
        t.Commit();
        return true;
    });
}

std::vector<std::string> Registry::SubKeyNames(std::string_view key) const {
    return Run(Access::Read, [&] {
        std::vector<std::string> names;
        const auto id = FindKey(key);
        if (!id) return names;
        // Sub-keys come back in row id order.
        Stmt s(db_, "SELECT name FROM reg_keys WHERE parent = ?1 ORDER BY id");
        s.Bind(1, *id);
        while (s.Row())
            names.push_back(s.Bytes(0));
        return names;
    });
}

std::vector<std::string> Registry::ValueNames(std::string_view key) const {
    return Run(Access::Read, [&] {
        std::vector<std::string> names;
        const auto id = FindKey(key);
        if (!id) return names;
        // Values come back in the order they were first written.
        Stmt s(db_, "SELECT name FROM reg_values WHERE key = ?1 ORDER BY ord");
        s.Bind(1, *id);
        while (s.Row())
            names.push_back(s.Bytes(0));
        return names;
    });
}

std::optional<RegistryValue> Registry::Find(std::string_view key, std::string_view name) const {
    return Run(Access::Read, [&]() -> std::optional<RegistryValue> {
        const auto id = FindKey(key);
        if (!id) return std::nullopt;
        Stmt s(db_, "SELECT type, data FROM reg_values WHERE key = ?1 AND fold = ?2");
        s.Bind(1, *id);
        s.Bind(2, FoldCase(name));
        if (!s.Row()) return std::nullopt;
        const std::int64_t type = s.Int(0);
        // A type outside 1 to 4 is treated as no value.
        if (type < 1 || type > 4) return std::nullopt;
        RegistryValue v{static_cast<RegValueType>(type), {}, 0};
        // Strings and binaries carry bytes; the other types carry a number.
        if (v.Type == RegValueType::String || v.Type == RegValueType::Binary)
            v.Bytes = s.Bytes(1);
        else
            v.Number = s.Int(1);
        return v;
    });
}

bool Registry::ValueExists(std::string_view key, std::string_view name) const {
    return Find(key, name).has_value();
}

std::optional<RegValueType> Registry::ValueType(std::string_view key, std::string_view name) const {
    auto v = Find(key, name);
    if (!v) return std::nullopt;
    return v->Type;
}

std::string Registry::ReadString(std::string_view key, std::string_view name) const {
    auto v = Find(key, name);
    return v ? v->AsString() : std::string();
}

std::int64_t Registry::ReadInteger(std::string_view key, std::string_view name,
                                   std::int64_t fallback) const {
    auto v = Find(key, name);
    return v ? v->AsInteger(fallback) : fallback;
}

bool Registry::ReadBool(std::string_view key, std::string_view name, bool fallback) const {
    auto v = Find(key, name);
    return v ? v->AsBool(fallback) : fallback;
}

std::vector<std::uint8_t> Registry::ReadBinary(std::string_view key, std::string_view name) const {
    auto v = Find(key, name);
    // Only a Binary value gives bytes; any other type gives an empty vector.
    if (!v || v->Type != RegValueType::Binary) return {};
    return std::vector<std::uint8_t>(v->Bytes.begin(), v->Bytes.end());
}

std::optional<std::string> Registry::FindString(std::string_view key, std::string_view name) const {
    auto v = Find(key, name);
    if (!v || v->Type != RegValueType::String) return std::nullopt;
    return std::move(v->Bytes);
}

std::optional<bool> Registry::FindBool(std::string_view key, std::string_view name) const {
    auto v = Find(key, name);
    // An Integer or a Boolean value counts; any nonzero number is true.
    if (!v || (v->Type != RegValueType::Integer && v->Type != RegValueType::Boolean))
        return std::nullopt;
    return v->Number != 0;
}

std::optional<std::int64_t> Registry::FindInteger(std::string_view key,
                                                  std::string_view name) const {
    auto v = Find(key, name);
    if (!v || v->Type != RegValueType::Integer) return std::nullopt;
    return v->Number;
}

// The key path is created as needed in the same transaction as the value.
bool Registry::Write(std::string_view key, std::string_view name, RegValueType type,
                     const void* data, std::size_t size, std::int64_t number) {
    return Run(Access::Write, [&] {
        Transaction t(db_);
        const std::int64_t id = MakeKey(db_, key);
        // A new name goes after the key's last value; a rewritten one keeps its place and
        // the spelling it was first written with.
        Stmt s(db_,
               "INSERT INTO reg_values(key, ord, name, fold, type, data) "
               "VALUES(?1, (SELECT IFNULL(MAX(ord), 0) + 1 FROM reg_values WHERE key = ?1), "
               "?2, ?3, ?4, ?5) "
               "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
        s.Bind(1, id);
        s.Bind(2, name);
        s.Bind(3, FoldCase(name));
        s.Bind(4, static_cast<std::int64_t>(type));
        // Strings are bound as text, binaries as blobs, integers and booleans as numbers.
        if (type == RegValueType::String)
            s.Bind(5, std::string_view(static_cast<const char*>(data), size));
        else if (type == RegValueType::Binary)
            s.BindBlob(5, data, size);
        else
            s.Bind(5, number);
        s.Run();
        t.Commit();
        return true;
    });
}

bool Registry::WriteString(std::string_view key, std::string_view name, std::string_view value) {
    // An empty value may have a null data pointer; Bind then binds "".
    return Write(key, name, RegValueType::String, value.data(), value.size(), 0);
}

bool Registry::WriteInteger(std::string_view key, std::string_view name, std::int64_t value) {
    return Write(key, name, RegValueType::Integer, nullptr, 0, value);
}

bool Registry::WriteBool(std::string_view key, std::string_view name, bool value) {
    // Stored as 1 or 0, which FindBool and the value's number read back.
    return Write(key, name, RegValueType::Boolean, nullptr, 0, value ? 1 : 0);
}

bool Registry::WriteBinary(std::string_view key, std::string_view name,
                           std::span<const std::uint8_t> value) {
    return Write(key, name, RegValueType::Binary, value.data(), value.size(), 0);
}

// Returns false when the key or the value is missing, without committing.
bool Registry::DeleteValue(std::string_view key, std::string_view name) {
    return Run(Access::Write, [&] {
        Transaction t(db_);
        const auto id = FindKey(key);
        if (!id) return false;
        Stmt s(db_, "DELETE FROM reg_values WHERE key = ?1 AND fold = ?2");
        s.Bind(1, *id);
        s.Bind(2, FoldCase(name));
        s.Run();
        // sqlite3_changes counts the rows the last statement deleted; 0 means no such value.
        if (sqlite3_changes(db_) == 0) return false;
        t.Commit();
        return true;
    });
}

} // namespace fw
