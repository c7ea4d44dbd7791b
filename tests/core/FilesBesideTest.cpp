#include "core/FilesBeside.h"

#include "common/ScopedEnv.h"
#include "common/TempDir.h"
#include "core/SettingsStoreFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace {

using fw::test::ScopedEnv;
using fw::test::TempDir;
using fw::test::WriteFile;

// What a page, a ">" link and a program link may reach beside an eBook: the author's
// media, never a hidden file (by its own name or where a link leads), never the settings
// store or its companions (by whatever name), and nothing beside an eBook in a home folder
// or in "/".
TEST(FilesBeside, OnlyTheAuthorsFilesAreLent) {
    TempDir dir;
    const std::string book = dir / "book";
    WriteFile(book + "/media/a.png", "picture");
    WriteFile(book + "/.ssh/id_rsa", "secret key");
    WriteFile(book + "/media/.notes", "hidden");
    WriteFile(book + "/registry.db", "the settings store");
    WriteFile(book + "/registry.db-wal", "its log");
    namespace fs = std::filesystem;
    fs::create_symlink(book + "/.ssh/id_rsa", book + "/key.txt");
    fs::create_directory_symlink(book + "/.ssh", book + "/keys");
    fs::create_symlink(book + "/media/a.png", book + "/.alias.png");
    fs::create_symlink(book + "/registry.db", book + "/settings.txt");
    fs::create_hard_link(book + "/registry.db", book + "/copy.db");
    fs::create_symlink(book + "/media/a.png", book + "/picture.png");
    const ScopedEnv store("FOLIOWEAVER_REGISTRY", book + "/registry.db");

    struct Case {
        const char* relative;
        bool lent;
    } cases[] = {
        {"media/a.png", true},
        {"media\\a.png", true},
        {"/media/a.png", true},
        {"picture.png", true},     // a link to a file of the author's
        {"media/later.png", true}, // not there (yet): the caller looks
        {".ssh/id_rsa", false},    // hidden folder
        {"media/.notes", false},   // hidden file
        {"media/../.ssh/id_rsa", false},
        {"key.txt", false},         // a link to a hidden file
        {"keys/id_rsa", false},     // through a link to a hidden folder
        {".alias.png", false},      // a hidden link to a plain file
        {"registry.db", false},     // the settings store
        {"REGISTRY.db", true},      // another file (not there)
        {"registry.db-wal", false}, // its companions, there or not
        {"registry.db-shm", false},
        {"registry.db-journal", false},
        {"settings.txt", false},       // a link to the store
        {"copy.db", false},            // a hard link to it
        {"../book/media/a.png", true}, // stays inside
        {"../outside.png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> real = fw::RealPathBesideEBook(book, c.relative);
        EXPECT_EQ(real.has_value(), c.lent) << c.relative;
    }
    EXPECT_EQ(fw::RealPathBesideEBook(book, "picture.png"), fs::canonical(book + "/media/a.png"));
}

TEST(FilesBeside, NothingBesideAnEBookInAHomeFolderOrTheRoot) {
    TempDir dir;
    WriteFile(dir / "home/media/a.png", "picture");
    WriteFile(dir / "home/book/media/a.png", "picture");
    {
        const ScopedEnv home("HOME", dir / "home");
        EXPECT_FALSE(fw::FolderLendsFiles(dir / "home"));
        EXPECT_FALSE(fw::FolderLendsFiles(dir / "home/"));
        EXPECT_FALSE(fw::RealPathBesideEBook(dir / "home", "media/a.png"));
        // A folder below the home folder is the author's.
        EXPECT_TRUE(fw::FolderLendsFiles(dir / "home/book"));
        EXPECT_TRUE(fw::RealPathBesideEBook(dir / "home/book", "media/a.png"));
        // The same folder by a link.
        std::filesystem::create_directory_symlink(dir / "home", dir / "link");
        EXPECT_FALSE(fw::FolderLendsFiles(dir / "link"));
    }
    EXPECT_TRUE(fw::FolderLendsFiles(dir / "home"));
    EXPECT_FALSE(fw::FolderLendsFiles("/"));
    EXPECT_FALSE(fw::RealPathBesideEBook("/", "etc/passwd"));
    EXPECT_FALSE(fw::FolderLendsFiles(dir / "missing"));
    EXPECT_FALSE(fw::FolderLendsFiles(""));
    // Every home folder of the password database, not only the reader's.
    EXPECT_FALSE(fw::FolderLendsFiles("/root"));
}

} // namespace
