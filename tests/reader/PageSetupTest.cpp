#include "reader/PageSetup.h"

#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace fw;
using namespace fw::reader;

namespace {

class PageSetupTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string file = dir / "registry.db";
    Registry registry{file};
};

} // namespace

TEST_F(PageSetupTest, SavedAndLoadedWithDefaultsForWhatMakesNoSense) {
    EXPECT_EQ(LoadPageSetup(registry), PageSetup{});
    EXPECT_FALSE(registry.KeyExists(kPageSetupKey)); // reading writes nothing

    PageSetup letter;
    letter.paper = "letter";
    letter.landscape = true;
    letter.marginTopMm = 10;
    letter.marginBottomMm = 12.7;
    letter.marginLeftMm = 0;
    letter.marginRightMm = 25.4;
    SavePageSetup(registry, letter);
    EXPECT_EQ(registry.ReadString(kPageSetupKey, "margin_right"), "1.000000");
    EXPECT_EQ(registry.ReadString(kPageSetupKey, "orientation"), "landscape");
    const PageSetup loaded = LoadPageSetup(Registry(file));
    EXPECT_EQ(loaded.paper, "Letter");
    EXPECT_TRUE(loaded.landscape);
    EXPECT_NEAR(loaded.marginTopMm, 10, 1e-4);
    EXPECT_NEAR(loaded.marginBottomMm, 12.7, 1e-4);
    EXPECT_NEAR(loaded.marginLeftMm, 0, 1e-4);
    EXPECT_NEAR(loaded.marginRightMm, 25.4, 1e-4);

    // Values another program (or a damaged write) left behind: a value that cannot be
    // read is its field's default; margins that leave no room are all four the defaults.
    PageSetup base;
    base.paper = "Letter";
    base.marginTopMm = base.marginBottomMm = base.marginLeftMm = base.marginRightMm = 10;
    const double d = PageSetup{}.marginTopMm;
    struct Case {
        std::string name, value, paper;
        double top, bottom, left, right;
    } odd[] = {
        {"paper", "Folio 99", "A4", 10, 10, 10, 10},
        {"margin_top", "0,75", "Letter", d, 10, 10, 10},
        {"margin_bottom", "nan", "Letter", 10, d, 10, 10},
        {"margin_right", " 0.5 ", "Letter", 10, 10, 10, 12.7},
        {"margin_top", "-1", "Letter", d, d, d, d},
        {"margin_left", "1e308", "Letter", d, d, d, d},
        {"margin_left", "7", "Letter", d, d, d, d}, // 7 inches of 8.5
    };
    for (const Case& c : odd) {
        SCOPED_TRACE(c.name + "=" + c.value);
        SavePageSetup(registry, base);
        registry.WriteString(kPageSetupKey, c.name, c.value);
        const PageSetup s = LoadPageSetup(registry);
        EXPECT_EQ(s.paper, c.paper);
        EXPECT_NEAR(s.marginTopMm, c.top, 1e-4);
        EXPECT_NEAR(s.marginBottomMm, c.bottom, 1e-4);
        EXPECT_NEAR(s.marginLeftMm, c.left, 1e-4);
        EXPECT_NEAR(s.marginRightMm, c.right, 1e-4);
    }
}

TEST_F(PageSetupTest, APrintPutsBackExactlyWhatThePageSetupHeld) {
    registry.WriteString(kPageSetupKey, "header", "&w&bPage &p of &P");
    registry.WriteString(kPageSetupKey, "footer", ""); // an empty footer stays empty
    {
        PrintHeaderSession session(registry, {"Page header", "Page footer"});
        EXPECT_TRUE(session.Replaced());
        EXPECT_EQ(registry.ReadString(kPageSetupKey, "header"), "Page header");
        EXPECT_EQ(registry.ReadString(kPageSetupKey, "footer"), "Page footer");
        session.Restore();
        EXPECT_EQ(registry.ReadString(kPageSetupKey, "header"), "&w&bPage &p of &P");
        EXPECT_EQ(registry.ReadString(kPageSetupKey, "footer"), "");
        registry.WriteString(kPageSetupKey, "footer", "changed since");
    } // restored once only
    EXPECT_EQ(registry.ReadString(kPageSetupKey, "footer"), "changed since");

    // A value that was missing is missing again; the destructor restores.
    registry.DeleteValue(kPageSetupKey, "footer");
    {
        PrintHeaderSession session(registry, {"", "Page footer"});
        EXPECT_EQ(registry.ReadString(kPageSetupKey, "header"), "");
        PrintHeaderSession moved(std::move(session));
        EXPECT_FALSE(session.Replaced());
    }
    EXPECT_EQ(registry.ReadString(kPageSetupKey, "header"), "&w&bPage &p of &P");
    EXPECT_FALSE(registry.ValueExists(kPageSetupKey, "footer"));
}

TEST_F(PageSetupTest, WithoutAPageSetupNothingIsWritten) {
    {
        PrintHeaderSession session(registry, {"Page header", "Page footer"});
        EXPECT_FALSE(session.Replaced());
    }
    EXPECT_FALSE(registry.KeyExists(kPageSetupKey));
}

TEST_F(PageSetupTest, AStoreThatCannotBeReadIsAnError) {
    test::TempDir other;
    const std::string damaged = other / "registry.db";
    { std::ofstream(damaged) << std::string(4096, 'x'); }
    Registry broken(damaged);
    EXPECT_THROW(LoadPageSetup(broken), RegistryError);
    EXPECT_THROW(PrintHeaderSession(broken, {"h", "f"}), RegistryError);
}
