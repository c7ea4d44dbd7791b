#include "core/Registry.h"
#include "core/RegistryKeys.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("fw-registry-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = (dir_ / "sub" / "registry.db").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string file_;
};

TEST_F(RegistryTest, NamesIgnoreCaseButKeepTheirSpelling) {
    fw::Registry reg(file_);
    EXPECT_TRUE(reg.WriteString("\\Software\\Corvane\\Fv98\\Ünits", "Name", "one"));
    EXPECT_EQ(reg.ReadString("/software/CORVANE/fv98/ünits/", "NAME"), "one");
    EXPECT_TRUE(reg.WriteString("\\SOFTWARE\\corvane\\FV98\\ÜNITS", "name", "two"));
    EXPECT_EQ(reg.ValueNames("\\Software\\Corvane\\Fv98\\Ünits"), Names{"Name"});
    EXPECT_EQ(reg.ReadString("\\Software\\Corvane\\Fv98\\Ünits", "Name"), "two");
    EXPECT_EQ(reg.SubKeyNames("\\software"), Names{"Corvane"});
    EXPECT_EQ(reg.SubKeyNames("Software\\\\Corvane//Fv98"), Names{"Ünits"});
    EXPECT_TRUE(reg.KeyExists("software/corvane"));
    EXPECT_FALSE(reg.KeyExists("software/corvane/fv9"));
}

TEST_F(RegistryTest, ValueNamesInFirstWrittenOrderAndTypes) {
    fw::Registry reg(file_);
    const std::string key = "\\Software\\Corvane\\Fv98\\Presentation\\{X}\\Favorites";
    for (const char* n : {"zeta", "Alpha", "mid"})
        reg.WriteString(key, n, n);
    reg.WriteString(key, "ALPHA", "again"); // rewriting keeps the place
    reg.DeleteValue(key, "zeta");
    reg.WriteString(key, "Zeta", "back"); // deleted and written anew: goes last
    EXPECT_EQ(reg.ValueNames(key), (Names{"Alpha", "mid", "Zeta"}));

    const std::vector<std::uint8_t> blob{0, 1, 0xFF, 0};
    EXPECT_TRUE(reg.WriteBinary(key, "blob", blob));
    EXPECT_TRUE(reg.WriteBinary(key, "empty", std::vector<std::uint8_t>{}));
    EXPECT_TRUE(reg.WriteInteger(key, "int", -5));
    EXPECT_TRUE(reg.WriteBool(key, "flag", true));
    EXPECT_TRUE(reg.WriteString(key, "zeros", std::string("a\0b", 3)));
    EXPECT_EQ(reg.ReadBinary(key, "blob"), blob);
    EXPECT_TRUE(reg.ValueExists(key, "empty"));
    EXPECT_EQ(reg.ValueType(key, "empty"), fw::RegValueType::Binary);
    EXPECT_EQ(reg.ReadInteger(key, "int"), -5);
    EXPECT_TRUE(reg.ReadBool(key, "flag"));
    EXPECT_EQ(reg.ReadInteger(key, "flag"), 1);
    EXPECT_TRUE(reg.ReadBool(key, "int"));
    EXPECT_EQ(reg.ReadString(key, "zeros"), std::string("a\0b", 3));
    // Another type, or nothing, reads as empty.
    EXPECT_EQ(reg.ReadString(key, "int"), "");
    EXPECT_EQ(reg.ReadInteger(key, "mid", 7), 7);
    EXPECT_TRUE(reg.ReadBinary(key, "mid").empty());
    EXPECT_FALSE(reg.ReadBool(key, "missing"));
    EXPECT_EQ(reg.ReadString("\\No\\Such", "x"), "");
    EXPECT_FALSE(reg.DeleteValue(key, "missing"));
    // A value changes its type when written with another.
    EXPECT_TRUE(reg.WriteString(key, "int", "text"));
    EXPECT_EQ(reg.ReadString(key, "int"), "text");
    EXPECT_EQ(reg.ValueNames(key).size(), 8u);
}

TEST_F(RegistryTest, DeleteKeyTakesEverythingBelow) {
    fw::Registry reg(file_);
    reg.WriteString("\\A\\B\\C\\D", "v", "1");
    reg.WriteString("\\A\\B", "v", "2");
    reg.WriteString("\\A\\B2", "v", "3");
    reg.WriteString("\\A\\B\\E", "v", "4");
    EXPECT_TRUE(reg.DeleteKey("a\\b"));
    EXPECT_FALSE(reg.KeyExists("\\A\\B"));
    EXPECT_FALSE(reg.KeyExists("\\A\\B\\C\\D"));
    EXPECT_EQ(reg.ReadString("\\A\\B\\C\\D", "v"), "");
    EXPECT_EQ(reg.ReadString("\\A\\B2", "v"), "3");
    EXPECT_EQ(reg.SubKeyNames("\\A"), Names{"B2"});
    EXPECT_FALSE(reg.DeleteKey("a\\b"));
    // Written again, the key starts empty.
    reg.WriteString("\\A\\B\\C\\D", "w", "5");
    EXPECT_EQ(reg.ValueNames("\\A\\B\\C\\D"), Names{"w"});
    EXPECT_TRUE(reg.SubKeyNames("\\A\\B\\C\\D").empty());
    // The root cannot go, only empty.
    EXPECT_TRUE(reg.DeleteKey(""));
    EXPECT_TRUE(reg.KeyExists(""));
    EXPECT_TRUE(reg.SubKeyNames("").empty());
    EXPECT_TRUE(reg.WriteString("\\A", "x", "y"));
}

TEST_F(RegistryTest, SqlLookingNamesAreStoredLiterally) {
    fw::Registry reg(file_);
    const std::string evilKey = "\\x'); DROP TABLE reg_keys; --\\%_*";
    const std::string evilName = "\" OR 1=1; DELETE FROM reg_values; --";
    EXPECT_TRUE(reg.WriteString(evilKey, evilName, "'; --"));
    EXPECT_TRUE(reg.WriteString("\\plain", "n", "v"));
    EXPECT_EQ(reg.ReadString(evilKey, evilName), "'; --");
    EXPECT_EQ(reg.SubKeyNames(""), (Names{"x'); DROP TABLE reg_keys; --", "plain"}));
    EXPECT_EQ(reg.SubKeyNames("\\x'); DROP TABLE reg_keys; --"), Names{"%_*"});
    EXPECT_FALSE(reg.KeyExists("\\x'); DROP TABLE reg_keys; --\\a_b")); // no LIKE patterns
    EXPECT_EQ(reg.ReadString("\\plain", "n"), "v");
}

TEST_F(RegistryTest, TwoConnectionsAndTwoProcessesShareTheStore) {
    fw::Registry first(file_);
    fw::Registry second(file_);
    first.WriteString("\\K", "a", "1");
    EXPECT_EQ(second.ReadString("\\k", "A"), "1");
    second.DeleteKey("\\K");
    EXPECT_FALSE(first.KeyExists("\\K"));

    constexpr int kWrites = 150;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        fw::Registry child(file_);
        bool ok = true;
        for (int i = 0; i < kWrites; ++i)
            ok = child.WriteInteger("\\Shared\\Child", "v" + std::to_string(i), i) && ok;
        _exit(ok ? 0 : 1);
    }
    bool ok = true;
    for (int i = 0; i < kWrites; ++i)
        ok = first.WriteInteger("\\Shared\\Parent", "v" + std::to_string(i), i) && ok;
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(second.ValueNames("\\Shared\\Child").size(), std::size_t(kWrites));
    EXPECT_EQ(second.ValueNames("\\Shared\\Parent").size(), std::size_t(kWrites));
    EXPECT_EQ(second.ReadInteger("\\Shared\\Child", "v149"), 149);
    EXPECT_EQ(second.SubKeyNames("\\Shared").size(), 2u);
}

// The fault an operation reports, or "none".
std::string FaultOf(const std::function<void()>& operation, const std::string& file) {
    try {
        operation();
    } catch (const fw::RegistryError& e) {
        const std::string what = e.what();
        if (e.file() != file || what.rfind(file + ": ", 0) != 0) return "unnamed: " + what;
        switch (e.fault()) {
        case fw::RegistryError::Fault::Unreadable:
            return "unreadable";
        case fw::RegistryError::Fault::Damaged:
            return "damaged";
        case fw::RegistryError::Fault::Locked:
            return "locked";
        case fw::RegistryError::Fault::ReadOnly:
            return "read-only";
        }
    }
    return "none";
}

// Runs `work` in a child process, as a user who does not own the test's files when the
// tests run as root (root may read and write every file); returns its exit status.
int AsAnotherUser(const std::function<int()>& work) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        _exit(work());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// A store that cannot be used is an error naming the file, for reads and writes alike;
// nothing reads as empty and nothing is written into it.
TEST_F(RegistryTest, StoresThatCannotBeUsedAreErrorsNamingTheFile) {
    const fs::path sub = fs::path(file_).parent_path();
    fs::create_directories(sub);
    const std::string junk(4096, 'J');
    const std::string notADatabase = (sub / "junk.db").string();
    { std::ofstream(notADatabase, std::ios::binary) << junk; }
    const std::string cut = (sub / "cut.db").string();
    {
        fw::Registry reg(cut);
        for (int i = 0; i < 200; ++i)
            reg.WriteString("\\K" + std::to_string(i), "v", std::string(500, 'x'));
    }
    fs::resize_file(cut, fs::file_size(cut) / 2);
    fs::remove(cut + "-wal");
    fs::remove(cut + "-shm");
    const std::string folder = (sub / "folder.db").string();
    fs::create_directories(folder);
    const std::string belowAFile = notADatabase + "/inside.db";

    struct Case {
        std::string file, fault;
    } cases[] = {
        {notADatabase, "damaged"},
        {cut, "damaged"},
        {folder, "unreadable"},
        {belowAFile, "unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fw::Registry reg(c.file);
        EXPECT_EQ(FaultOf([&] { reg.ReadString("\\K1", "v"); }, c.file), c.fault);
        EXPECT_EQ(FaultOf([&] { reg.KeyExists(""); }, c.file), c.fault);
        EXPECT_EQ(FaultOf([&] { reg.ValueNames("\\A"); }, c.file), c.fault);
        EXPECT_EQ(FaultOf([&] { reg.WriteString("\\A", "x", "y"); }, c.file), c.fault);
        EXPECT_EQ(FaultOf([&] { reg.CreateKey("\\A"); }, c.file), c.fault);
        EXPECT_EQ(FaultOf([&] { reg.FindString("\\K1", "v"); }, c.file), c.fault);
        EXPECT_EQ(FaultOf([&] { fw::EnsureProfileId(reg, "/site/index.htm"); }, c.file), c.fault);
    }
    std::ifstream in(notADatabase, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
}

// A store the user may only read is read; a write where one is needed is an error, and so
// is a new identifier that could not be kept. A store the user may not read at all is
// unreadable.
TEST_F(RegistryTest, ReadOnlyAndUnreadableStores) {
    const fs::path sub = fs::path(file_).parent_path();
    const std::string doc = "/site/index.htm";
    {
        fw::Registry reg(file_);
        reg.WriteString("\\A", "x", "kept");
        fw::EnsureProfileId(reg, doc);
    }
    // The folder stays writable (the database's shared memory file lives there); the file
    // is not.
    fs::permissions(sub, fs::perms::all);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const int readOnly = AsAnotherUser([&] {
        fw::Registry reg(file_);
        if (reg.ReadString("\\A", "x") != "kept") return 1;
        if (FaultOf([&] { reg.WriteString("\\A", "x", "y"); }, file_) != "read-only") return 2;
        if (FaultOf([&] { reg.DeleteKey("\\A"); }, file_) != "read-only") return 3;
        // The page that has an identifier keeps it; a page without one cannot get one.
        if (FaultOf([&] { fw::EnsureProfileId(reg, doc); }, file_) != "none") return 4;
        if (FaultOf([&] { fw::EnsureProfileId(reg, "/other.htm"); }, file_) != "read-only")
            return 5;
        return 0;
    });
    EXPECT_EQ(readOnly, 0);

    fs::permissions(file_, fs::perms::none);
    const int unreadable = AsAnotherUser([&] {
        fw::Registry reg(file_);
        return FaultOf([&] { reg.ReadString("\\A", "x"); }, file_) == "unreadable" ? 0 : 1;
    });
    EXPECT_EQ(unreadable, 0);
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
}

// A store another program holds locked is waited for, for the operation's lock wait, then
// it is an error; once the lock is gone the same object works.
TEST_F(RegistryTest, ALockedStoreIsWaitedForOnceThenAnError) {
    {
        fw::Registry reg(file_);
        reg.WriteString("\\A", "x", "1");
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    fw::Registry reg(file_, std::chrono::milliseconds(200));
    EXPECT_EQ(FaultOf([&] { reg.ReadString("\\A", "x"); }, file_), "locked");
    EXPECT_EQ(FaultOf([&] { reg.WriteString("\\A", "x", "2"); }, file_), "locked");
    EXPECT_EQ(FaultOf([&] { fw::EnsureProfileId(reg, "/site/index.htm"); }, file_), "locked");
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(reg.ReadString("\\A", "x"), "1");
    EXPECT_TRUE(reg.WriteString("\\A", "x", "2"));
    EXPECT_EQ(fw::Registry(file_).ReadString("\\A", "x"), "2");
}

// Another program writing the store keeps nobody from reading it: opening an existing
// store writes nothing. Only a write waits for the other writer.
TEST_F(RegistryTest, AStoreIsReadWhileAnotherProgramWritesIt) {
    fw::Registry(file_).WriteString("\\A", "x", "1");
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    fw::Registry reg(file_, std::chrono::milliseconds(200));
    EXPECT_EQ(FaultOf([&] { EXPECT_EQ(reg.ReadString("\\A", "x"), "1"); }, file_), "none");
    EXPECT_EQ(FaultOf([&] { reg.WriteString("\\A", "x", "2"); }, file_), "locked");
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
}

TEST_F(RegistryTest, DefaultFileFollowsTheEnvironment) {
    const char* saved = std::getenv("FOLIOWEAVER_REGISTRY");
    const std::string keep = saved ? saved : "";
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string keepConfig = savedConfig ? savedConfig : "";
    setenv("FOLIOWEAVER_REGISTRY", file_.c_str(), 1);
    EXPECT_EQ(fw::Registry::DefaultFile(), file_);
    unsetenv("FOLIOWEAVER_REGISTRY");
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    EXPECT_EQ(fw::Registry::DefaultFile(), (dir_ / "folioweaver" / "registry.db").string());
    if (saved) setenv("FOLIOWEAVER_REGISTRY", keep.c_str(), 1);
    if (savedConfig)
        setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST_F(RegistryTest, KeysByTheirPaths) {
    fw::Registry reg(file_);
    EXPECT_FALSE(reg.KeyExists("\\Missing"));
    ASSERT_TRUE(reg.CreateKey("\\Made\\Here"));
    EXPECT_TRUE(reg.KeyExists("\\made\\here"));
    EXPECT_TRUE(reg.WriteBool("\\MADE\\Here", "b", false));
    EXPECT_TRUE(reg.ValueExists("\\Made\\HERE", "B"));
    EXPECT_FALSE(reg.ReadBool("\\made\\here", "b", true));
    // A write creates its key.
    EXPECT_FALSE(reg.KeyExists("\\Written"));
    EXPECT_TRUE(reg.WriteString("\\Written", "x", "y"));
    EXPECT_TRUE(reg.KeyExists("\\written"));
}

// One query tells a missing value from a stored one, and takes only the types asked for.
TEST_F(RegistryTest, FindTakesTheTypesAskedFor) {
    fw::Registry reg(file_);
    const std::string key = "\\Find";
    reg.WriteString(key, "s", "text");
    reg.WriteInteger(key, "i", 7);
    reg.WriteBool(key, "b", true);
    const uint8_t bytes[] = {1, 2};
    reg.WriteBinary(key, "bin", bytes);
    struct Case {
        const char* name;
        std::optional<std::string> text;
        std::optional<bool> flag;
        std::optional<int64_t> number;
    };
    const Case cases[] = {
        {"s", "text", std::nullopt, std::nullopt},
        {"I", std::nullopt, true, 7},
        {"b", std::nullopt, true, std::nullopt},
        {"bin", std::nullopt, std::nullopt, std::nullopt},
        {"missing", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reg.FindString(key, c.name), c.text);
        EXPECT_EQ(reg.FindBool(key, c.name), c.flag);
        EXPECT_EQ(reg.FindInteger(key, c.name), c.number);
        const auto value = reg.Find(key, c.name);
        EXPECT_EQ(value.has_value(), std::string(c.name) != "missing");
        if (value) {
            // Read as the Read functions read.
            EXPECT_EQ(value->AsString(), reg.ReadString(key, c.name));
            EXPECT_EQ(value->AsInteger(-1), reg.ReadInteger(key, c.name, -1));
            EXPECT_EQ(value->AsBool(false), reg.ReadBool(key, c.name));
        }
    }
    EXPECT_EQ(reg.Find(key, "bin")->Type, fw::RegValueType::Binary);
}

TEST_F(RegistryTest, EBookKeysAndProfileIdentifiers) {
    const fw::Guid id{0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE,
                      0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    EXPECT_EQ(fw::GuidToString(id), "{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    const fw::EBookKeys keys = fw::BuildEBookKeys(id);
    EXPECT_EQ(keys.eBookKey,
              "\\Software\\Corvane\\Fv98\\Presentation\\{12345678-9ABC-DEF0-0123-456789ABCDEF}\\");
    EXPECT_EQ(keys.favoritesKey, keys.eBookKey + "Favorites");
    EXPECT_EQ(keys.interfaceKey, keys.eBookKey + "Interface");
    EXPECT_EQ(keys.networkKey, keys.eBookKey + "Network");
    EXPECT_EQ(keys.reopenKey, keys.eBookKey + "Reopen");

    const fw::Guid a = fw::NewGuid(), b = fw::NewGuid();
    EXPECT_NE(a, b);
    EXPECT_EQ(a[7] >> 4, 4);      // version 4, in the GUID memory layout
    EXPECT_EQ(a[8] & 0xC0, 0x80); // RFC 4122 variant
    EXPECT_EQ(fw::GuidToString(a)[15], '4');

    fw::Registry reg(file_);
    const std::string doc = "/home/ann/site/index.htm";
    EXPECT_EQ(fw::ProfileKey(doc),
              "\\Software\\Corvane\\Fv98\\CompileOptions\\/home/ann/site/index.htm");
    const fw::Guid first = fw::EnsureProfileId(reg, doc);
    EXPECT_EQ(fw::EnsureProfileId(reg, doc), first); // never changed once there
    EXPECT_EQ(reg.SubKeyNames("\\Software\\Corvane\\Fv98\\CompileOptions\\home\\ann\\site"),
              Names{"index.htm"});
    const std::vector<std::uint8_t> stored = reg.ReadBinary(fw::ProfileKey(doc) + "\\GUID", "code");
    EXPECT_EQ(stored, std::vector<std::uint8_t>(first.begin(), first.end()));
    // A value of the wrong size is replaced.
    reg.WriteBinary(fw::ProfileKey(doc) + "\\Guid", "Code", std::vector<std::uint8_t>{1, 2, 3});
    const fw::Guid second = fw::EnsureProfileId(reg, doc);
    EXPECT_NE(second, first);
    EXPECT_EQ(reg.ReadBinary(fw::ProfileKey(doc) + "\\Guid", "Code").size(), 16u);
}

} // namespace
