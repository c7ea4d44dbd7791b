// Where the file and folder choosers start: the folder a command asks for, else the last
// one used, else the reader's documents folder, else home; never the program's folder.
#include "ShellTestSupport.h"

#include "shell/platform/FileChoosers.h"

#include <QDir>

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

} // namespace
} // namespace fw::shell::test
