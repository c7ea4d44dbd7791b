#include "core/Registry.h"

#include "core/CaseFold.h"

#include <cerrno>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fw {

namespace {

constexpr std::int64_t kRootId = 1;
constexpr int kBusyTimeoutMs = 5000;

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

// One prepared statement; every failure leaves ok() false and the statement unusable.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    void Bind(int i, std::int64_t v) {
        if (stmt_) sqlite3_bind_int64(stmt_, i, v);
    }
    void Bind(int i, std::string_view v) {
        // An empty view may have no data pointer; bind "" rather than NULL.
        if (stmt_)
            sqlite3_bind_text64(stmt_, i, v.data() ? v.data() : "", v.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8);
    }
    void BindBlob(int i, const void* data, std::size_t size) {
        if (!stmt_) return;
        if (size == 0)
            sqlite3_bind_zeroblob(stmt_, i, 0);
        else
            sqlite3_bind_blob64(stmt_, i, data, size, SQLITE_TRANSIENT);
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    bool Done() { return Step() == SQLITE_DONE; }
    std::int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
    std::string Bytes(int col) {
        const void* p = sqlite3_column_blob(stmt_, col);
        const int n = sqlite3_column_bytes(stmt_, col);
        return p && n > 0 ? std::string(static_cast<const char*>(p), std::size_t(n))
                          : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql) {
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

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
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return s.Int(0);
}

// Inside a write transaction: the key's id, every missing level created.
std::optional<std::int64_t> MakeKey(sqlite3* db, std::string_view path) {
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
        if (!ins.Done()) return std::nullopt;
        id = sqlite3_last_insert_rowid(db);
    }
    return id;
}

// Creates each missing folder of `file` with mode 0700.
void MakeParentFolders(const std::string& file) {
    for (std::size_t p = file.find('/', 1); p != std::string::npos; p = file.find('/', p + 1)) {
        const std::string dir = file.substr(0, p);
        struct stat st;
        if (stat(dir.c_str(), &st) != 0) ::mkdir(dir.c_str(), 0700);
    }
}

} // namespace

namespace detail {

// A write transaction, rolled back unless committed.
class RegistryTransaction {
public:
    explicit RegistryTransaction(sqlite3* db) : db_(db), open_(Exec(db, "BEGIN IMMEDIATE")) {}
    ~RegistryTransaction() {
        if (open_) Exec(db_, "ROLLBACK");
    }
    bool ok() const { return open_; }
    bool Commit() {
        if (!open_) return false;
        if (!Exec(db_, "COMMIT")) return false; // the destructor rolls back
        open_ = false;
        return true;
    }

private:
    sqlite3* db_;
    bool open_;
};

} // namespace detail

using Transaction = detail::RegistryTransaction;

struct Registry::Value {
    RegValueType type;
    std::string bytes;
    std::int64_t number = 0;
};

Registry::Registry() : Registry(DefaultFile()) {}

Registry::Registry(std::string file) : file_(std::move(file)) {}

Registry::~Registry() {
    if (db_) sqlite3_close_v2(db_);
}

std::string Registry::DefaultFile() {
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

bool Registry::Open() const {
    if (db_) return true;
    if (file_.empty()) return false;
    MakeParentFolders(file_);
    struct stat st;
    const bool existed = stat(file_.c_str(), &st) == 0;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(file_.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    readOnly_ = false;
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
        rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                             nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close_v2(db);
            return false;
        }
        readOnly_ = true;
    }
    if (!existed) ::chmod(file_.c_str(), 0600);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    if (!readOnly_) {
        // Both may fail on a damaged file or without write access: reads then come back
        // empty and writes fail, and the file is left as it is.
        Exec(db, "PRAGMA journal_mode = WAL");
        // With the write-ahead log, NORMAL keeps the store consistent through a crash; only
        // the last writes before a power loss may be missing.
        Exec(db, "PRAGMA synchronous = NORMAL");
        Transaction t(db);
        schemaReady_ = t.ok() && Exec(db, kSchema) && t.Commit();
    }
    db_ = db;
    return true;
}

bool Registry::BeginWrite(std::optional<Transaction>& t) {
    if (!Open() || readOnly_) return false;
    t.emplace(db_);
    // A store that another process held busy while it was opened gets its tables now.
    return t->ok() && (schemaReady_ || Exec(db_, kSchema));
}

bool Registry::EndWrite(std::optional<Transaction>& t) {
    if (!t->Commit()) return false;
    schemaReady_ = true;
    return true;
}

bool Registry::IsOpen() const {
    std::lock_guard guard(lock_);
    return Open();
}

std::optional<std::int64_t> Registry::FindKey(std::string_view key) const {
    if (!Open()) return std::nullopt;
    std::int64_t id = kRootId;
    for (std::string_view part : SplitKeyPath(key)) {
        auto child = ChildKey(db_, id, part);
        if (!child) return std::nullopt;
        id = *child;
    }
    if (id == kRootId) {
        // The root exists only in a readable store.
        Stmt s(db_, "SELECT 1 FROM reg_keys WHERE id = 1");
        if (s.Step() != SQLITE_ROW) return std::nullopt;
    }
    return id;
}

bool Registry::KeyExists(std::string_view key) const {
    std::lock_guard guard(lock_);
    return FindKey(key).has_value();
}

bool Registry::CreateKey(std::string_view key) {
    std::lock_guard guard(lock_);
    std::optional<Transaction> t;
    return BeginWrite(t) && MakeKey(db_, key) && EndWrite(t);
}

bool Registry::DeleteKey(std::string_view key) {
    std::lock_guard guard(lock_);
    std::optional<Transaction> t;
    if (!BeginWrite(t)) return false;
    const auto id = FindKey(key);
    if (!id) return false;
    static constexpr const char* kBelow =
        "WITH RECURSIVE below(id) AS (SELECT ?1 UNION ALL "
        "SELECT k.id FROM reg_keys k JOIN below b ON k.parent = b.id) ";
    Stmt values(db_,
                (std::string(kBelow) + "DELETE FROM reg_values WHERE key IN (SELECT id FROM below)")
                    .c_str());
    values.Bind(1, *id);
    if (!values.Done()) return false;
    Stmt keys(db_, (std::string(kBelow) +
                    "DELETE FROM reg_keys WHERE id IN (SELECT id FROM below) AND id <> 1")
                       .c_str());
    keys.Bind(1, *id);
    return keys.Done() && EndWrite(t);
}

std::vector<std::string> Registry::SubKeyNames(std::string_view key) const {
    std::lock_guard guard(lock_);
    std::vector<std::string> names;
    const auto id = FindKey(key);
    if (!id) return names;
    Stmt s(db_, "SELECT name FROM reg_keys WHERE parent = ?1 ORDER BY id");
    s.Bind(1, *id);
    while (s.Step() == SQLITE_ROW)
        names.push_back(s.Bytes(0));
    return names;
}

RegistryKey Registry::OpenKey(std::string_view key, bool create) {
    const bool exists = create ? CreateKey(key) : KeyExists(key);
    return exists ? RegistryKey(*this, std::string(key)) : RegistryKey();
}

std::vector<std::string> Registry::ValueNames(std::string_view key) const {
    std::lock_guard guard(lock_);
    std::vector<std::string> names;
    const auto id = FindKey(key);
    if (!id) return names;
    Stmt s(db_, "SELECT name FROM reg_values WHERE key = ?1 ORDER BY ord");
    s.Bind(1, *id);
    while (s.Step() == SQLITE_ROW)
        names.push_back(s.Bytes(0));
    return names;
}

std::optional<Registry::Value> Registry::Read(std::string_view key, std::string_view name) const {
    std::lock_guard guard(lock_);
    const auto id = FindKey(key);
    if (!id) return std::nullopt;
    Stmt s(db_, "SELECT type, data FROM reg_values WHERE key = ?1 AND fold = ?2");
    s.Bind(1, *id);
    s.Bind(2, FoldCase(name));
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    const std::int64_t type = s.Int(0);
    if (type < 1 || type > 4) return std::nullopt;
    Value v{static_cast<RegValueType>(type), {}, 0};
    if (v.type == RegValueType::String || v.type == RegValueType::Binary)
        v.bytes = s.Bytes(1);
    else
        v.number = s.Int(1);
    return v;
}

bool Registry::ValueExists(std::string_view key, std::string_view name) const {
    return Read(key, name).has_value();
}

std::optional<RegValueType> Registry::ValueType(std::string_view key, std::string_view name) const {
    auto v = Read(key, name);
    if (!v) return std::nullopt;
    return v->type;
}

std::string Registry::ReadString(std::string_view key, std::string_view name) const {
    auto v = Read(key, name);
    return v && v->type == RegValueType::String ? v->bytes : std::string();
}

std::int64_t Registry::ReadInteger(std::string_view key, std::string_view name,
                                   std::int64_t fallback) const {
    auto v = Read(key, name);
    if (!v || (v->type != RegValueType::Integer && v->type != RegValueType::Boolean))
        return fallback;
    return v->number;
}

bool Registry::ReadBool(std::string_view key, std::string_view name, bool fallback) const {
    auto v = Read(key, name);
    if (!v || (v->type != RegValueType::Integer && v->type != RegValueType::Boolean))
        return fallback;
    return v->number != 0;
}

std::vector<std::uint8_t> Registry::ReadBinary(std::string_view key, std::string_view name) const {
    auto v = Read(key, name);
    if (!v || v->type != RegValueType::Binary) return {};
    return std::vector<std::uint8_t>(v->bytes.begin(), v->bytes.end());
}

bool Registry::Write(std::string_view key, std::string_view name, RegValueType type,
                     const void* data, std::size_t size, std::int64_t number) {
    std::lock_guard guard(lock_);
    std::optional<Transaction> t;
    if (!BeginWrite(t)) return false;
    const auto id = MakeKey(db_, key);
    if (!id) return false;
    // A new name goes after the key's last value; a rewritten one keeps its place and the
    // spelling it was first written with.
    Stmt s(db_, "INSERT INTO reg_values(key, ord, name, fold, type, data) "
                "VALUES(?1, (SELECT IFNULL(MAX(ord), 0) + 1 FROM reg_values WHERE key = ?1), "
                "?2, ?3, ?4, ?5) "
                "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    s.Bind(1, *id);
    s.Bind(2, name);
    s.Bind(3, FoldCase(name));
    s.Bind(4, static_cast<std::int64_t>(type));
    if (type == RegValueType::String)
        s.Bind(5, std::string_view(static_cast<const char*>(data), size));
    else if (type == RegValueType::Binary)
        s.BindBlob(5, data, size);
    else
        s.Bind(5, number);
    return s.Done() && EndWrite(t);
}

bool Registry::WriteString(std::string_view key, std::string_view name, std::string_view value) {
    return Write(key, name, RegValueType::String, value.data(), value.size(), 0);
}

bool Registry::WriteInteger(std::string_view key, std::string_view name, std::int64_t value) {
    return Write(key, name, RegValueType::Integer, nullptr, 0, value);
}

bool Registry::WriteBool(std::string_view key, std::string_view name, bool value) {
    return Write(key, name, RegValueType::Boolean, nullptr, 0, value ? 1 : 0);
}

bool Registry::WriteBinary(std::string_view key, std::string_view name,
                           std::span<const std::uint8_t> value) {
    return Write(key, name, RegValueType::Binary, value.data(), value.size(), 0);
}

bool Registry::DeleteValue(std::string_view key, std::string_view name) {
    std::lock_guard guard(lock_);
    std::optional<Transaction> t;
    if (!BeginWrite(t)) return false;
    const auto id = FindKey(key);
    if (!id) return false;
    Stmt s(db_, "DELETE FROM reg_values WHERE key = ?1 AND fold = ?2");
    s.Bind(1, *id);
    s.Bind(2, FoldCase(name));
    if (!s.Done() || sqlite3_changes(db_) == 0) return false;
    return EndWrite(t);
}

} // namespace fw
