// The help pages written for this program lie beside the built program, where the Help
// menu looks for them, and hold together: every page the menu or the options dialog
// opens is there, every local link leads to a page that is there, and no page runs a
// script.
#include "reader/HelpCommands.h"

#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace fw::reader;

TEST(HelpPages, LieBesideTheProgramAndHoldTogether) {
    const std::string folder = LocalHelpFolder(FW_PROGRAM);
    std::vector<std::string> pages{std::string(kAuthoringHelpPage), std::string(kSupportPage)};
    for (const char* tab :
         {"General", "Intface", "Appearance", "Validity", "TabSheet1", "TabSheet2"})
        pages.push_back(std::string(OptionsTabHelpPage(tab)));

    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(std::filesystem::is_regular_file(folder + page));
        const std::string html = fw::test::ReadText(folder + page);
        EXPECT_EQ(html.find("<script"), std::string::npos);
        EXPECT_EQ(html.find("javascript:"), std::string::npos);
        EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
        const std::regex link(R"re((?:href|src)="([^"#:]+)")re");
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link);
             it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(std::filesystem::is_regular_file(folder + (*it)[1].str()))
                << (*it)[1].str();
    }
}
