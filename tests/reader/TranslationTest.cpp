/*
 * Tests how a translation text becomes a TranslationPlan against the fixed control list kWindow,
 * and how its message replacements reach the global message table. Also tests how LoadTranslation
 * expands and decodes a stored compressed block, and how it reports damage. Plan and Stored build
 * the inputs the way the reader receives them: parsed profile text, and bytes coded by ItemCoder.
 */
#include "reader/Translation.h"

#include "compress/ItemCoder.h"
#include "compress/Methods.h"
#include "core/Messages.h"

#include <gtest/gtest.h>

using namespace fw::reader;

namespace {

// The controls of the window a translation finds by name.
const ControlNames kWindow{
    {"bBack", ControlKind::ToolButton},        {"bPrint", ControlKind::ToolButton},
    {"bFont", ControlKind::ToolButton},        {"mPrint", ControlKind::MenuItem},
    {"mLargest", ControlKind::MenuItem},       {"mpLargest", ControlKind::MenuItem},
    {"mSmallest", ControlKind::MenuItem},      {"mpSmallest", ControlKind::MenuItem},
    {"mMail", ControlKind::MenuItem},          {"mpMail", ControlKind::MenuItem},
    {"mFile", ControlKind::MenuItem},          {"bCurrentOnly", ControlKind::CheckBox},
    {"bStartSearch", ControlKind::ToolButton}, {"msRemove", ControlKind::MenuItem},
    {"cbSearchWhere", ControlKind::Other},     {"bTitlesOnlyLabel", ControlKind::Other},
    {"mBack", ControlKind::MenuItem},
};

// The text is parsed as a ProfileFile, and only controls listed in kWindow can be found by name.
TranslationPlan Plan(const std::string& text) {
    return PlanTranslation(ProfileFile(text), kWindow);
}

// Compresses the text into one stored item with LH5 by default, the form LoadTranslation reads.
std::vector<std::uint8_t> Stored(const std::string& text, int method = fw::compress::kMethodLh5) {
    std::vector<std::uint8_t> item;
    fw::compress::ItemCoder().CompressBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), item, method);
    return item;
}

} // namespace

TEST(Translation, ToolButtonsMenuItemsAndTheirPopUpTwins) {
    // [ToolBar] keys look for "b"+key and set caption and hint; [Menu] keys look for "m"+key and
    // set the caption. "None" finds no bNone. "CurrentOnly" finds only a check box, not a menu
    // item, so both become notes.
    const TranslationPlan plan = Plan("[ToolBar]\nPrint=Druck\nback=Zur\xc3\xbc"
                                      "ck\nNone=x\n"
                                      "[Menu]\nLargest=Sehr gro\xc3\x9f\nFile=&Datei\nBack\n"
                                      "Print=Drucken...\nCurrentOnly=not a menu item\n");
    // Changes follow the text's order, and the pop-up twin mpLargest comes after them; mPrint has
    // no twin in kWindow.
    const std::vector<TextChange> expected{
        {"bPrint", TextTarget::CaptionAndHint, "Druck"},
        {"bBack", TextTarget::CaptionAndHint,
         "Zur\xc3\xbc"
         "ck"}, // names ignore case
        {"mLargest", TextTarget::Caption, "Sehr gro\xc3\x9f"},
        {"mFile", TextTarget::Caption, "&Datei"},
        {"mBack", TextTarget::Caption, "Translation Error"}, // listed without a value
        {"mPrint", TextTarget::Caption, "Drucken..."},
        {"mpLargest", TextTarget::Caption, "Sehr gro\xc3\x9f"}, // the pop-up twin follows
    };
    EXPECT_EQ(plan.changes, expected);
    // Each note names its section and key, then what was missing.
    EXPECT_EQ(plan.notes,
              (std::vector<std::string>{"[ToolBar] None: no control bNone",
                                        "[Menu] CurrentOnly: no menu item mCurrentOnly"}));
    // Without a [Searching] section the keywords entry stays.
    EXPECT_FALSE(plan.scope.keywordsRemoved);
}

TEST(Translation, TheSearchPanesTextsAndTheKeywordsEntry) {
    // AllText and TitlesOnly go to plan.scope rather than to changes. KeywordsOnly=delete removes
    // the keywords entry and leaves no keywords text. The lower-case titlesonly does not replace
    // "Titel".
    TranslationPlan plan = Plan("[Searching]\nKeywordsOnly=delete\nAllText=Volltext\n"
                                "TitlesOnly=Titel\nCurrentOnly=Nur hier\nStartSearch=Suchen\n"
                                "RemoveThisPage=Entfernen\ntitlesonly=other case\n");
    EXPECT_TRUE(plan.scope.keywordsRemoved);
    EXPECT_FALSE(plan.scope.keywords);
    EXPECT_EQ(plan.scope.titles, "Titel");
    EXPECT_EQ(plan.scope.allText, "Volltext"); // before or after KeywordsOnly alike
    // bStartSearch gets only its hint here, while the tool buttons of [ToolBar] get caption and
    // hint.
    const std::vector<TextChange> expected{
        {"bCurrentOnly", TextTarget::Caption, "Nur hier"},
        {"bStartSearch", TextTarget::Hint, "Suchen"},
        {"msRemove", TextTarget::Caption, "Entfernen"},
    };
    EXPECT_EQ(plan.changes, expected);

    // The special keys count only in exactly their case, and only where no control "b"+key
    // exists.
    plan = Plan("[Searching]\ntitlesonly=x\nKeywordsOnly=Stichw\xc3\xb6rter\nTitlesOnlyLabel=y\n");
    EXPECT_FALSE(plan.scope.titles);
    EXPECT_EQ(plan.scope.keywords, "Stichw\xc3\xb6rter");
    EXPECT_FALSE(plan.scope.keywordsRemoved);
    EXPECT_TRUE(plan.changes.empty());
}

TEST(Translation, MessagesAreReplacedAsText) {
    // Message texts are global, so they are reset before and after to keep other tests unaffected.
    fw::ResetMessageTexts();
    TranslationPlan plan = Plan("[Messages]\nMessage3=Nicht von diesem Buch %n %s\nMessage2\n"
                                "Message4=no such message\n");
    // Entries are indexed from zero, so index 1 is Message2, which has no value and stays unset.
    EXPECT_EQ(plan.messages[0], std::nullopt);
    EXPECT_EQ(plan.messages[1], std::nullopt); // listed without a value: unchanged
    ApplyMessages(plan);
    EXPECT_EQ(fw::MessageText(3), "Nicht von diesem Buch %n %s");
    // Message 2 keeps its default text because its entry was unset.
    EXPECT_EQ(fw::MessageText(2), "Credit Card number %s is invalid");
    fw::ResetMessageTexts();
}

TEST(Translation, TheStoredBlockIsExpandedDecodedAndRead) {
    // No bytes is no translation, and not a problem either.
    EXPECT_FALSE(LoadTranslation({}).file);
    EXPECT_TRUE(LoadTranslation({}).problem.empty());

    // Chinese Windows' code page, coded with LH5 as the compiler stores it.
    LoadedTranslation t = LoadTranslation(Stored("[ToolBar]\r\nBack=\xba\xf3\xcd\xcb\r\n"));
    ASSERT_TRUE(t.file);
    EXPECT_EQ(t.encoding, "GB18030");
    EXPECT_EQ(t.file->Value("ToolBar", "Back"), "\xe5\x90\x8e\xe9\x80\x80");
    EXPECT_TRUE(t.problem.empty());

    // A short file is stored as it is.
    t = LoadTranslation(Stored("[M]\nA=b\n"));
    ASSERT_TRUE(t.file);
    EXPECT_EQ(t.file->Value("M", "A"), "b");
}

TEST(Translation, ADamagedOrHugeBlockChangesWhatItCanAndNeverThrows) {
    std::vector<std::uint8_t> damaged = Stored("[ToolBar]\nBack=" + std::string(500, 'x') + "\n");
    // Flipping a middle byte and the last byte breaks the expansion. The result is no file and a
    // problem text, not an exception.
    damaged[damaged.size() / 2] ^= 0xFF;
    damaged.back() ^= 0x55;
    const LoadedTranslation broken = LoadTranslation(damaged);
    EXPECT_FALSE(broken.file);
    EXPECT_NE(broken.problem.find("cannot be read"), std::string::npos) << broken.problem;

    // Larger than the limit: the whole lines before it are read.
    std::string huge = "[ToolBar]\nBack=Zur\xc3\xbc"
                       "ck\n[Padding]\n";
    // 100-byte lines are added until the text passes kMaxTranslationBytes, so [Menu] lies past the
    // limit. Only whole lines before it are kept, so Menu is missing and the encoding stays UTF-8.
    while (huge.size() <= kMaxTranslationBytes)
        huge += "k" + std::to_string(huge.size()) + "=" + std::string(100, 'p') + "\n";
    huge += "[Menu]\nPrint=past the limit\n";
    const LoadedTranslation big = LoadTranslation(Stored(huge));
    ASSERT_TRUE(big.file);
    EXPECT_EQ(big.encoding, "UTF-8"); // no character cut in two
    EXPECT_EQ(big.file->Value("ToolBar", "Back"), "Zur\xc3\xbc"
                                                  "ck");
    EXPECT_FALSE(big.file->HasSection("Menu"));
    EXPECT_NE(big.problem.find("only its start"), std::string::npos);

    // A block whose header claims far more than its bytes hold.
    std::vector<std::uint8_t> claim = Stored(std::string(1000, 'a'));
    // With the claimed size far above what the bytes hold, no file is produced and the problem is
    // reported.
    claim[9] = 0xFF; // the uncompressed size, high byte
    const LoadedTranslation claimed = LoadTranslation(claim);
    EXPECT_FALSE(claimed.file);
    EXPECT_FALSE(claimed.problem.empty());
}

TEST(Translation, ManyUnknownKeysGiveABoundedListOfNotes) {
    std::string text = "[ToolBar]\n";
    // 500 unknown keys give 50 notes plus one summary: 500 - 50 = 450.
    for (int i = 0; i < 500; ++i)
        text += "Unknown" + std::to_string(i) + "=x\n";
    const TranslationPlan plan = Plan(text);
    EXPECT_TRUE(plan.changes.empty());
    ASSERT_EQ(plan.notes.size(), 51u);
    EXPECT_EQ(plan.notes.back(), "... and 450 more keys");
}
