/*
 * Tests for storing and loading the options dialog's control texts under a page's profile key,
 * where each control is a value in the key's "\\TfOptions" section. They also cover Confirm's
 * folder list and its 16-byte identifier under "\\Guid", and PrepareCompile, which reads those
 * stored settings for a page. Every test runs on a fixture with a temporary registry database and
 * two page keys made by ProfileKey. The models are driven through SetText, SetChecked,
 * ApplyStates, LoadDialog, SaveOptions and Confirm, and checked through States, Text, Checked,
 * DirList and BuildOptions.
 */
#include "AuthoringTestUtil.h"
#include "authoring/CompilePage.h"
#include "authoring/OptionsModel.h"
#include "core/Registry.h"
#include "core/RegistryKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace fw::authoring {
namespace {

using fw::test::TempDir;

class OptionsFilerTest : public ::testing::Test {
protected:
    TempDir dir;
    // dir is declared before registry, so it is constructed first and its path is there when the
    // registry file is named.
    Registry registry{dir / "registry.db"};
    const std::string pageA = ProfileKey("/home/ann/site/index.htm");
    const std::string pageB = ProfileKey("/home/ann/other/start.htm");
    // Reads one control's stored text from the page's TfOptions section.
    std::string Stored(const std::string& key, const std::string& name) {
        return registry.ReadString(key + "\\TfOptions", name);
    }
};

TEST_F(OptionsFilerTest, ValueTextsAreThoseOfTheControls) {
    OptionsModel model;
    model.SetText("ebOutputFile", "/home/ann/book");
    model.SetChecked("cbPrint", false);
    model.SetChecked("rbFix", true);
    model.SetText("Wide", "1024");
    // Every control is stored, unchanged ones included: cbCopy as checked and CacheSlots as its
    // default 8. Setting rbFix stores rbNormal as "False".
    model.SaveOptions(registry, pageA);
    EXPECT_EQ(Stored(pageA, "cbCopy"), "cbChecked");
    EXPECT_EQ(Stored(pageA, "cbPrint"), "cbUnchecked");
    EXPECT_EQ(Stored(pageA, "rbFix"), "True");
    EXPECT_EQ(Stored(pageA, "rbNormal"), "False");
    EXPECT_EQ(Stored(pageA, "ebOutputFile"), "/home/ann/book");
    EXPECT_EQ(Stored(pageA, "Wide"), "1024");
    EXPECT_EQ(Stored(pageA, "CacheSlots"), "8");
    // Values are listed in the dialog's creation order.
    const auto names = registry.ValueNames(pageA + "\\TfOptions");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "ebOutputFile");
    EXPECT_EQ(names.back(), "ebHiddenDirs");
    EXPECT_EQ(names.size(), 42u);
}

// Every stored value, name and text, in the order the store lists them.
using StoredTexts = std::vector<std::pair<std::string, std::string>>;

// Wide and High are stored empty, not as 800 and 600: the record takes those numbers only when it
// falls back from an empty text.
StoredTexts StartTexts() {
    const std::string c = "cbChecked", u = "cbUnchecked";
    return {{"ebOutputFile", ""},
            {"CacheSlots", "8"},
            {"CacheSlotSize", "131072"},
            {"cbCopy", c},
            {"cbPrint", c},
            {"cbContext", c},
            {"cbViewSource", c},
            {"cbHistory", c},
            {"cbFavorites", c},
            {"cbSearch", c},
            {"cbUserHelp", c},
            {"cbOptimizeSearching", u},
            {"ebTargetFrame", ""},
            {"cbSortSearch", u},
            {"cbExternalAccess", u},
            {"cbStandardHelp", u},
            {"ebHelpFile", ""},
            {"cbEmbed", u},
            {"rbNormal", "True"},
            {"rbMax", "False"},
            {"rbClean", "False"},
            {"rbStartAt", "False"},
            {"rbFix", "False"},
            {"Wide", ""},
            {"High", ""},
            {"cbAdBar", c},
            {"cbCoolBar", c},
            {"cbToolbarText", c},
            {"cbStatusBar", c},
            {"cbMenu", c},
            {"cbVscroll", c},
            {"ebTranslationFile", ""},
            {"ebLogo", ""},
            {"ebIcon", ""},
            {"ebSplashScreen", ""},
            {"ebSecs", "5"},
            {"ebSMTPServer", ""},
            {"ebEmailFrom", std::string(kDefaultEmailFrom)},
            {"cbInlineEmail", u},
            {"cbEncryptFeedback", u},
            {"ebEncryptionKey", ""},
            {"ebHiddenDirs", ""}};
}

// The stored texts of every control, of the start model and of one loaded from texts in
// any case and changed: what the model stores is what the store held before, byte for byte.
TEST_F(OptionsFilerTest, EveryStoredTextOfTheStartModelAndOfAChangedOne) {
    // Pairs each name with its text in the order ValueNames lists them, so order is part of the
    // comparison.
    auto storedTexts = [&](const std::string& page) {
        StoredTexts texts;
        for (const auto& name : registry.ValueNames(page + "\\TfOptions"))
            texts.emplace_back(name, Stored(page, name));
        return texts;
    };
    OptionsModel start;
    start.SaveOptions(registry, pageA);
    const StoredTexts startTexts = StartTexts();
    ASSERT_EQ(startTexts.size(), 42u);
    EXPECT_EQ(storedTexts(pageA), startTexts);
    // The start model's States must hold exactly the texts it stored.
    ControlStates startStates(startTexts.begin(), startTexts.end());
    EXPECT_EQ(start.States(), startStates);

    // Texts in other cases are taken as the control's own texts.
    const std::string section = pageB + "\\TfOptions";
    // Stored texts in any letter case are written back in the control's own spelling. ebSecs keeps
    // "Twelve" as it is, since an edit's text is not checked.
    registry.WriteString(section, "cbCopy", "CBUNCHECKED");
    registry.WriteString(section, "cbEmbed", "cbchecked");
    registry.WriteString(section, "cbPrint", "CbGrayed");
    registry.WriteString(section, "rbNormal", "FALSE");
    registry.WriteString(section, "rbFix", "true");
    registry.WriteString(section, "ebSecs", "Twelve");
    OptionsModel changed;
    changed.LoadDialog(registry, pageB);
    // Control names in ApplyStates are matched without regard to case, and the stored name keeps
    // the dialog's spelling.
    changed.ApplyStates({{"CBSEARCH", "cbUnChecked"}, {"ebhelpfile", "Help.HTM"}});
    changed.SetText("Wide", "1024");
    changed.SetChecked("cbVscroll", false);
    changed.SaveOptions(registry, pageB);

    // The expected texts are the start texts with only the changed rows replaced.
    StoredTexts changedTexts = startTexts;
    const std::pair<std::string, std::string> changes[] = {
        {"cbCopy", "cbUnchecked"},   {"cbEmbed", "cbChecked"},   {"cbPrint", "cbGrayed"},
        {"rbNormal", "False"},       {"rbFix", "True"},          {"ebSecs", "Twelve"},
        {"cbSearch", "cbUnchecked"}, {"ebHelpFile", "Help.HTM"}, {"Wide", "1024"},
        {"cbVscroll", "cbUnchecked"}};
    for (const auto& [name, text] : changes) {
        auto row = std::find_if(changedTexts.begin(), changedTexts.end(),
                                [&](const auto& r) { return r.first == name; });
        // Every changed name must be a row of the start list, or the expected texts would miss it.
        ASSERT_NE(row, changedTexts.end()) << name;
        row->second = text;
    }
    // The loaded values were written first, the others follow in the dialog's order.
    StoredTexts stored = storedTexts(pageB);
    // Sorting both lists compares the pairs regardless of the order they were written in.
    std::sort(stored.begin(), stored.end());
    std::sort(changedTexts.begin(), changedTexts.end());
    EXPECT_EQ(stored, changedTexts);
    EXPECT_EQ(changed.States(), ControlStates(changedTexts.begin(), changedTexts.end()));
}

TEST_F(OptionsFilerTest, LoadDialogResetsOnlyTheNamedControls) {
    OptionsModel model;
    model.SetText("ebOutputFile", "/a/book");
    model.SetChecked("cbCopy", false);
    // cbHistory and ebSecs are the controls that keep the previous page's values when a page has
    // nothing stored.
    model.SetChecked("cbHistory", false); // not named by ResetOptions
    model.SetText("ebSecs", "9");         // not named either
    model.SetChecked("rbMax", true);
    model.SaveOptions(registry, pageA);

    OptionsModel fresh;
    fresh.LoadDialog(registry, pageA);
    EXPECT_EQ(fresh.Text("ebOutputFile"), "/a/book");
    EXPECT_FALSE(fresh.Checked("cbCopy"));
    EXPECT_FALSE(fresh.Checked("cbHistory"));
    EXPECT_TRUE(fresh.Checked("rbMax"));
    EXPECT_FALSE(fresh.Checked("rbNormal"));

    // A page with nothing stored: reset values for the named controls, the previous
    // page's values for the others.
    fresh.LoadDialog(registry, pageB);
    // ebOutputFile, cbCopy, rbNormal, rbMax and ebEmailFrom return to their start values, but
    // cbHistory stays cleared and ebSecs stays "9".
    EXPECT_EQ(fresh.Text("ebOutputFile"), "");
    EXPECT_TRUE(fresh.Checked("cbCopy"));
    EXPECT_TRUE(fresh.Checked("rbNormal"));
    EXPECT_FALSE(fresh.Checked("rbMax"));
    EXPECT_FALSE(fresh.Checked("cbHistory"));
    EXPECT_EQ(fresh.Text("ebSecs"), "9");
    EXPECT_EQ(fresh.Text("ebEmailFrom"), std::string(kDefaultEmailFrom));
}

TEST_F(OptionsFilerTest, InitialRecordAndStates) {
    OptionsModel model;
    EXPECT_EQ(model.BuildOptions(), OptionsRecord());
    model.SetChecked("cbVscroll", false);
    model.SetText("Wide", "10x");
    model.SetText("High", "700");
    const OptionsRecord options = model.BuildOptions();
    EXPECT_TRUE(options.NoScrollBars);
    EXPECT_EQ(options.Width, 800);
    EXPECT_EQ(options.Height, 700);
}

TEST_F(OptionsFilerTest, StoredValuesThatDoNotFitLeaveTheControl) {
    const std::string section = pageA + "\\TfOptions";
    registry.WriteString(section, "cbCopy", "cbMaybe");
    registry.WriteString(section, "rbMax", "yes");
    // An integer value, an unknown state text, a non-boolean radio text and an unknown control
    // name are each skipped. Each control keeps its start state.
    registry.WriteInteger(section, "ebOutputFile", 7); // not a string value
    registry.WriteString(section, "cbPrint", "cbGrayed");
    registry.WriteString(section, "NoSuchControl", "x");
    OptionsModel model;
    model.LoadDialog(registry, pageA);
    EXPECT_TRUE(model.Checked("cbCopy"));
    EXPECT_TRUE(model.Checked("rbNormal"));
    EXPECT_EQ(model.Text("ebOutputFile"), "");
    // cbGrayed is a valid stored state, but a grayed box is not ticked, so AllowPrint comes out
    // false.
    EXPECT_EQ(model.State("cbPrint"), CheckBoxState::cbGrayed);
    EXPECT_FALSE(model.BuildOptions().AllowPrint);
}

// A page whose stored settings clear the selected window-size button and select none
// compiles with no size option: the dialog's start value does not come back.
TEST_F(OptionsFilerTest, AClearedWindowSizeButtonWithNoneChosenStaysCleared) {
    // Only rbNormal is stored, and as cleared, so after loading no window-size button is set.
    registry.WriteString(pageA + "\\TfOptions", "rbNormal", "False");
    OptionsModel model;
    model.LoadDialog(registry, pageA);
    for (const char* button : {"rbNormal", "rbMax", "rbClean", "rbStartAt", "rbFix"})
        EXPECT_FALSE(model.Checked(button)) << button;
    const OptionsRecord o = model.BuildOptions();
    EXPECT_FALSE(o.SizeNormal || o.SizeMaximised || o.Kiosk || o.SizeStartAt || o.SizeFixed);
}

// A store that cannot be read is an error, and the model keeps what it held.
TEST_F(OptionsFilerTest, AStoreThatCannotBeReadLeavesTheModelAsItWas) {
    // WriteJunkStore writes a file the registry cannot read. The error names that file and reports
    // it as Damaged.
    const std::string junk = fw::test::WriteJunkStore(dir / "junk.db");
    Registry broken(junk);
    OptionsModel model;
    model.SetText("ebOutputFile", "/a/book");
    model.SetChecked("rbFix", true);
    model.AddDir("/srv/extra");
    const ControlStates before = model.States();
    try {
        model.LoadDialog(broken, pageA);
        ADD_FAILURE() << "no error";
    } catch (const RegistryError& e) {
        EXPECT_EQ(e.fault(), RegistryError::Fault::Damaged);
        EXPECT_EQ(e.file(), junk);
    }
    // Both the control states and the folder list must be exactly what they were before the failed
    // load.
    EXPECT_EQ(model.States(), before);
    EXPECT_EQ(model.DirList(), std::vector<std::string>{"/srv/extra"});
    // Confirm on the same store fails in the same way.
    EXPECT_THROW(model.Confirm(broken, pageA), RegistryError);
}

TEST_F(OptionsFilerTest, FolderListTravelsThroughTheHiddenEdit) {
    OptionsModel model;
    EXPECT_TRUE(model.AddDir("/srv/b"));
    EXPECT_TRUE(model.AddDir("/srv/A"));
    // "/SRV/b" is refused as a duplicate of "/srv/b", since folders are compared without regard to
    // case.
    EXPECT_FALSE(model.AddDir("/SRV/b"));
    // "/srv/A" is listed first although it was added second.
    EXPECT_EQ(model.DirList(), (std::vector<std::string>{"/srv/A", "/srv/b"}));
    model.Confirm(registry, pageA);
    // Confirm stores the folder list in the ebHiddenDirs value, each folder followed by "\r\n".
    EXPECT_EQ(Stored(pageA, "ebHiddenDirs"), "/srv/A\r\n/srv/b\r\n");

    OptionsModel other;
    other.LoadDialog(registry, pageA);
    EXPECT_EQ(other.DirList(), model.DirList());
    other.LoadDialog(registry, pageB);
    // A page with nothing stored empties the folder list.
    EXPECT_TRUE(other.DirList().empty());
}

TEST_F(OptionsFilerTest, ConfirmKeepsTheFirstIdentifierAndPagesStayApart) {
    OptionsModel model;
    model.Confirm(registry, pageA);
    const auto id = registry.ReadBinary(pageA + "\\Guid", "Code");
    // The identifier is 16 bytes.
    ASSERT_EQ(id.size(), 16u);
    model.Confirm(registry, pageA);
    // Reading through "GUID" finds the same value as "Guid", so key names match without regard to
    // case. The second Confirm keeps the first identifier.
    EXPECT_EQ(registry.ReadBinary(pageA + "\\GUID", "Code"), id);
    model.Confirm(registry, pageB);
    // Each page key gets its own identifier.
    EXPECT_NE(registry.ReadBinary(pageB + "\\Guid", "Code"), id);
}

TEST_F(OptionsFilerTest, CompileSettingsComeFromTheStoredDialog) {
    const std::string page = dir / "site/index.htm";
    fw::test::WriteFile(page, "<title>t</title>");
    OptionsModel model;
    model.SetText("ebOutputFile", dir / "book");
    model.SetText("ebSecs", "2");
    model.SetChecked("cbEmbed", true);
    model.SetChecked("cbSearch", false);
    model.AddDir(dir / "extra");
    // Confirm stores the dialog under the page's profile key, which is where PrepareCompile looks
    // for it.
    model.Confirm(registry, ProfileKey(page));

    CompileRequest request;
    request.PagePath = page;
    const CompileSettings s = PrepareCompile(registry, request);
    EXPECT_EQ(s.OutputFile, dir / "book");
    EXPECT_EQ(s.SplashSeconds, "2");
    EXPECT_TRUE(s.EmbedFonts);
    EXPECT_FALSE(s.Options.AllowSearch);
    EXPECT_EQ(s.ExtraFolders, std::vector<std::string>{dir / "extra"});
    const auto id = registry.ReadBinary(ProfileKey(page) + "\\Guid", "Code");
    // The compile's eBook identifier is the one Confirm stored for the page.
    EXPECT_TRUE(std::equal(id.begin(), id.end(), s.EBookId.begin()));

    request.OutputFile = dir / "other";
    // An output file given in the request overrides the stored one.
    EXPECT_EQ(PrepareCompile(registry, request).OutputFile, dir / "other");
}

TEST_F(OptionsFilerTest, APageIsKeyedByItsAbsoluteNormalPathHoweverItIsSpelled) {
    const std::string page = dir / "site/index.htm";
    fw::test::WriteFile(page, "<title>t</title>");
    const std::string key = ProfileKey(page);
    for (const std::string& spelling :
         {page, dir / "site/./index.htm", dir / "site/../site/index.htm",
          std::filesystem::relative(page).string()}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(PageProfileKey(spelling), key);
        CompileRequest request;
        request.PagePath = spelling;
        request.OutputFile = dir / "book";
        const CompileSettings s = PrepareCompile(registry, request);
        EXPECT_EQ(registry.ReadBinary(key + "\\Guid", "Code"),
                  std::vector<uint8_t>(s.EBookId.begin(), s.EBookId.end()));
    }
}

TEST_F(OptionsFilerTest, APageCompiledWithoutSettingsGetsAnIdentifier) {
    const std::string page = dir / "fresh/index.htm";
    fw::test::WriteFile(page, "<title>t</title>");
    CompileRequest request;
    request.PagePath = page;
    // With no stored settings and no output file in the request, the compile fails.
    EXPECT_THROW(PrepareCompile(registry, request), CompileError);
    request.OutputFile = dir / "book";
    // Once an output file is given, PrepareCompile makes an identifier for the page and stores it
    // under the page's "\\Guid" key.
    const CompileSettings s = PrepareCompile(registry, request);
    EXPECT_NE(s.EBookId, EBookIdBytes{});
    EXPECT_EQ(registry.ReadBinary(ProfileKey(page) + "\\Guid", "Code"),
              std::vector<uint8_t>(s.EBookId.begin(), s.EBookId.end()));
}

} // namespace
} // namespace fw::authoring
