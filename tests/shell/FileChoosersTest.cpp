// Where the file and folder choosers start: the folder a command asks for, else the last
// one used, else the reader's documents folder, else home; never the program's folder.
#include "ShellTestSupport.h"

#include "common/TempDir.h"
#include "core/RegistryKeys.h"
#include "shell/model/ChooserFolderSetting.h"
#include "shell/model/SettingsStore.h"
#include "shell/platform/FileChoosers.h"
#include "shell/window/KeptChooserFolder.h"

#include <QDir>
#include <QStandardPaths>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace fw::shell::test {
namespace {

TEST(FileChoosers, TheStartFolderIsTheFirstThatExists) {
    const std::string root = TestFolder() + "/choosers";
    for (const char* folder : {"/asked", "/last", "/documents", "/home"})
        std::filesystem::create_directories(root + folder);
    const std::string none = root + "/none";
    struct Case {
        std::string asked, last, documents, home, expected;
    } cases[] = {
        {root + "/asked", root + "/last", root + "/documents", root + "/home", root + "/asked"},
        // A file the command names (an output file): its folder, made or not.
        {root + "/asked/out.ebook", root + "/last", root + "/documents", root + "/home",
         root + "/asked"},
        {"", root + "/last", root + "/documents", root + "/home", root + "/last"},
        {none + "/x/y.htm", none, root + "/documents", root + "/home", root + "/documents"},
        {"", "", none, root + "/home", root + "/home"},
        {"", "", "", none, "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked + " | " + c.last + " | " + c.documents);
        EXPECT_EQ(ChooserStartFolder(c.asked, c.last, c.documents, c.home), c.expected);
    }
}

TEST(FileChoosers, ADialogStartsWhereTheLastChoiceWasMade) {
    TestPrompts().Clear();
    const std::string chosen = TestFolder() + "/chosen";
    std::filesystem::create_directories(chosen + "/sub");
    // The program makes its own folder the current one; no chooser starts there.
    const QString programFolder = QDir::currentPath();
    TestPrompts().fileAnswers = {QString::fromStdString(chosen + "/page.htm"), "",
                                 QString::fromStdString(chosen + "/sub"), ""};
    EXPECT_FALSE(ChooseOpenFile(nullptr, "open", "*").isEmpty());
    EXPECT_TRUE(ChooseSaveFile(nullptr, "save", "*", "fwp").isEmpty()); // cancelled
    EXPECT_FALSE(ChooseFolder(nullptr, "folder").isEmpty());
    ChooseOpenFiles(nullptr, "open several", "*");
    ASSERT_EQ(TestPrompts().folders.size(), 4);
    EXPECT_NE(TestPrompts().folders[0], programFolder);
    EXPECT_EQ(TestPrompts().folders[1].toStdString(), chosen);
    EXPECT_EQ(TestPrompts().folders[2].toStdString(), chosen); // a cancel changes nothing
    EXPECT_EQ(TestPrompts().folders[3].toStdString(), chosen + "/sub");
    TestPrompts().Clear();
}

// A memory of the test's own: what it recalls, and what it was given.
struct TestMemory : ChooserFolderMemory {
    QString recalled;
    QStringList kept;
    QString Recall() override { return recalled; }
    void Keep(const QString& folder) override { kept << folder; }
};

TEST(FileChoosers, TheKeptFolderIsWhereTheFirstChooserStarts) {
    TestPrompts().Clear();
    const std::string kept = TestFolder() + "/kept";
    std::filesystem::create_directories(kept);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString fallback = QDir(documents).exists() ? documents : QDir::homePath();
    TestMemory memory, closed;
    AddChooserFolderMemory(&closed);
    AddChooserFolderMemory(&memory); // the window named last is the one used
    memory.recalled = QString::fromStdString(kept);
    EXPECT_EQ(ChooserFolder().toStdString(), kept);
    // A kept folder that is gone, or a value that names a file: as in a first run.
    memory.recalled = QString::fromStdString(kept + "/gone");
    EXPECT_EQ(ChooserFolder(), fallback);
    fw::test::WriteFile(kept + "/file", "x");
    memory.recalled = QString::fromStdString(kept + "/file");
    EXPECT_EQ(ChooserFolder(), fallback);
    // A choice is kept; a cancel keeps nothing.
    TestPrompts().fileAnswers = {QString::fromStdString(kept + "/page.htm"), ""};
    ChooseOpenFile(nullptr, "open", "*");
    ChooseFolder(nullptr, "folder");
    EXPECT_EQ(memory.kept, QStringList{QString::fromStdString(kept)});
    EXPECT_TRUE(closed.kept.isEmpty());
    // A memory that recalls nothing (its store set aside): the process's last choice.
    memory.recalled.clear();
    EXPECT_EQ(ChooserFolder().toStdString(), kept);
    RemoveChooserFolderMemory(&memory);
    RemoveChooserFolderMemory(&closed);
    TestPrompts().Clear();
}

// The window's memory keeps the folder in the Registry, where the next run finds it.
TEST(FileChoosers, TheWindowKeepsTheFolderForTheNextRun) {
    TestPrompts().Clear();
    UseFreshRegistry();
    const std::string first = TestFolder() + "/first-run", next = TestFolder() + "/next-run";
    std::filesystem::create_directories(first + "/sub");
    std::filesystem::create_directories(next);
    {
        QWidget window;
        SettingsStore settings;
        new KeptChooserFolder(&window, settings);
        TestPrompts().fileAnswers = {QString::fromStdString(first + "/sub")};
        ChooseFolder(&window, "folder");
    }
    {
        Registry registry;
        EXPECT_EQ(ChooserFolderSetting::Load(registry), first + "/sub");
        registry.WriteString(kReaderInterfaceKey, "ChooserFolder", next);
    }
    {
        QWidget window;
        SettingsStore settings;
        new KeptChooserFolder(&window, settings);
        EXPECT_EQ(ChooserFolder().toStdString(), next);
    }
    // A value of another type keeps no folder.
    Registry registry;
    registry.WriteInteger(kReaderInterfaceKey, "ChooserFolder", 7);
    EXPECT_EQ(ChooserFolderSetting::Load(registry), "");
    TestPrompts().Clear();
}

} // namespace
} // namespace fw::shell::test
