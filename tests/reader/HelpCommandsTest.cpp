#include "reader/HelpCommands.h"

#include "common/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace fw::reader;

TEST(HelpCommands, AboutTextsAndLocalPages) {
    // One version everywhere: the project's, as three numbers.
    EXPECT_THAT(std::string(ProgramVersion()), ::testing::MatchesRegex("[0-9]+\\.[0-9]+\\.[0-9]+"));
    EXPECT_EQ(AboutVersionLine(), "产品 Folioweaver 2000 " + std::string(ProgramVersion()));
    EXPECT_EQ(AboutPlatformLine("6.4.2", "6.4.2", "102.0.5005.177"),
              "Qt 6.4.2, Qt WebEngine 6.4.2 (Chromium 102.0.5005.177)");
    EXPECT_EQ(AboutPlatformLine("6.4.2", "", ""), "Qt 6.4.2");
    EXPECT_EQ(LocalHelpFolder("/opt/fw/bin/folioweaver"), "/opt/fw/bin/Demoweb/");
    EXPECT_EQ(LocalHelpFolder("/folioweaver"), "/Demoweb/");
    EXPECT_EQ(LocalHelpFolder("folioweaver"), "Demoweb/");
    EXPECT_EQ(LocalHelpPage("/opt/fw/bin/folioweaver", kSupportPage),
              "/opt/fw/bin/Demoweb/support.htm");
    EXPECT_EQ(OptionsTabHelpPage("Appearance"), "appearan.htm");
    EXPECT_EQ(OptionsTabHelpPage("TabSheet2"), "director.htm");
    EXPECT_EQ(OptionsTabHelpPage("general"), "");
}

// An installed program has its pages in the shared data folder, unless some lie beside it.
TEST(HelpCommands, AnInstalledProgramFindsItsPagesInTheDataFolder) {
    fw::test::TempDir prefix;
    fw::test::WriteFile(prefix / "bin/folioweaver", "program");
    fw::test::WriteFile(prefix / "share/folioweaver/Demoweb/index.htm", "<p>help</p>");
    EXPECT_EQ(LocalHelpFolder(prefix / "bin/folioweaver"), prefix / "share/folioweaver/Demoweb/");
    fw::test::WriteFile(prefix / "bin/Demoweb/index.htm", "<p>beside</p>");
    EXPECT_EQ(LocalHelpFolder(prefix / "bin/folioweaver"), prefix / "bin/Demoweb/");
}

TEST(HelpCommands, TheWebItemsNeedAWebAddress) {
    struct Case {
        std::string site;
        bool offered;
        std::string userHelp;
    } cases[] = {
        {"https://folioweaver.example.org", true, "https://folioweaver.example.org/userhelp.htm"},
        {" http://example.org/fw/ ", true, "http://example.org/fw/userhelp.htm"},
        {"", false, ""},
        {"example.org", false, ""},
        {"file:///etc/passwd", false, ""},
        {"javascript:alert(1)", false, ""},
        {"https://", false, ""},
        {"https:///path", false, ""},
        {"https://exa mple.org", false, ""},
    };
    for (const Case& c : cases) {
        const WebHelp help = WebHelpFor(c.site);
        EXPECT_EQ(help.offered, c.offered) << c.site;
        EXPECT_EQ(help.userHelp, c.userHelp) << c.site;
    }
}

TEST(HelpCommands, TheContentsCommand) {
    fw::test::TempDir scratch;
    const std::string top = std::filesystem::canonical(scratch.path()).string();
    const std::string folder = top + "/books";
    fw::test::WriteFile(folder + "/manual.hlp", "help");
    fw::test::WriteFile(top + "/secret.hlp", "outside");
    std::filesystem::create_symlink(top + "/secret.hlp", folder + "/link.hlp");
    const std::set<std::string> stored{"/src/site/help/index.htm", "/src/site/what?.htm"};
    const StoredFileTest isStored = [&](std::string_view p) {
        return stored.count(std::string(p)) > 0;
    };
    const auto decide = [&](std::string_view file, bool presentation = true, bool standard = true) {
        return DecideHelpContents(presentation, standard, file, "/src/site", folder, isStored);
    };
    using Kind = HelpContents::Kind;

    HelpContents c = decide("manual.hlp", false);
    EXPECT_EQ(c.kind, Kind::Message);
    EXPECT_EQ(c.text, "Only available in compiled presentation");
    EXPECT_EQ(decide("manual.hlp", true, false).kind, Kind::Nothing);
    EXPECT_EQ(decide("  ").kind, Kind::Nothing);

    c = decide("help\\index.htm");
    EXPECT_EQ(c.kind, Kind::ShowPage);
    EXPECT_EQ(c.target, "/src/site/help/index.htm");
    c = decide("what?.htm");
    EXPECT_EQ(c.kind, Kind::ShowPage);
    EXPECT_EQ(c.target, "/src/site/what%3F.htm");

    c = decide("manual.hlp");
    EXPECT_EQ(c.kind, Kind::OpenFile);
    EXPECT_EQ(c.target, folder + "/manual.hlp");

    for (const char* outside : {"../secret.hlp", "link.hlp", "missing.hlp"}) {
        c = decide(outside);
        EXPECT_EQ(c.kind, Kind::Missing) << outside;
    }
    EXPECT_EQ(decide("a\x1b[2J.hlp").text, "The eBook's help file a\\x1B[2J.hlp is not there.");
}
