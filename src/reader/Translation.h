#pragma once
// The interface translation of an eBook: the translation file stored in the eBook (the
// translation block of its catalog, EBookContents::Translation), and what it changes in
// the reader's window.
//
// The window's controls are found by their design names (objectName: "bPrint",
// "mLargest", "cbSearchWhere" ...), compared without regard to letter case. The file's
// sections:
// - "ToolBar": key N renames the control "b"+N (a tool button, button or check box):
//   caption and hint both become the value;
// - "Menu": key N renames the menu item "m"+N (caption); then the pop-up twins take the
//   captions of their main-menu items (mpLargest ... mpSmallest from mLargest ...
//   mSmallest, mpMail and mpNews from mMail and mNews) when those were renamed;
// - "Searching": key N gives the check box "b"+N its caption or the tool button "b"+N its
//   hint; where no control "b"+N exists, the keys "TitlesOnly", "KeywordsOnly", "AllText"
//   (exactly so written) rename the entries of the search scope list and
//   "RemoveThisPage" the menu item msRemove; a keywords entry renamed "DELETE" (any case)
//   is removed instead, and the keywords-removed flag is set (the searcher maps the
//   remaining second entry to all text: ScopeFromListIndex);
// - "Messages": "Message1" to "Message3" replace the messages of core/Messages.
// A key that the file lists without a readable value gives the text "Translation Error";
// a key that names no control is ignored (and noted). A damaged, huge or hostile
// translation changes what it can and never stops the eBook from opening: nothing here
// throws for anything the eBook holds.
//
// The shell (shell/language/InterfaceTranslation), at the start of an eBook, before
// the first page shows:
//   LoadedTranslation t = LoadTranslation(contents.Translation);
//   if (!t.problem.empty()) log it;
//   if (t.file) {
//       TranslationPlan plan = PlanTranslation(*t.file, names of the window's controls);
//       for each change: set the control's text (caption) and/or tool tip (hint), as
//           plain text (a tool tip: escaped, so that Qt does not take it for rich text);
//       the scope list texts and the removed flag go to the search pane
//           (SearchPane::SetScopeText, RemoveKeywordsEntry); ApplyMessages(plan);
//   }

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reader/ProfileFile.h"

namespace fw::reader {

// The stored translation file is read up to this many bytes; the rest of a larger one is
// not read (the text is cut at its last whole line within the limit).
inline constexpr std::size_t kMaxTranslationBytes = 4 << 20;

struct LoadedTranslation {
    std::optional<ProfileFile> file; // none: the eBook has no translation, or it is damaged
    std::string encoding;            // what the file was read as (ProfileText)
    std::string problem;             // why nothing or not all of it is read; empty when fine
};

// Expands the stored item of the translation block (empty: no translation), decodes its
// text and reads it as a profile. Never throws for the block's content.
LoadedTranslation LoadTranslation(std::span<const std::uint8_t> block);

enum class ControlKind { ToolButton, Button, CheckBox, MenuItem, Other };
// The window's controls by objectName.
using ControlNames = std::map<std::string, ControlKind>;

enum class TextTarget { Caption, Hint, CaptionAndHint };

struct TextChange {
    std::string objectName; // as the window names it
    TextTarget target = TextTarget::Caption;
    std::string text;
    bool operator==(const TextChange&) const = default;
};

// The texts of the search pane's scope list (cbSearchWhere): titles, keywords, all text.
struct ScopeListTexts {
    std::optional<std::string> titles;
    std::optional<std::string> keywords; // never set when the entry is removed
    std::optional<std::string> allText;
    bool keywordsRemoved = false;
};

struct TranslationPlan {
    std::vector<TextChange> changes;                    // in the order to apply them
    ScopeListTexts scope;                               // "Searching"
    std::array<std::optional<std::string>, 3> messages; // Message1..3; nothing: unchanged
    std::vector<std::string> notes;                     // keys that changed nothing, for the author
};

inline constexpr std::string_view kTranslationError = "Translation Error";

TranslationPlan PlanTranslation(const ProfileFile& file, const ControlNames& controls);

// Replaces the process-wide messages the plan names (core/Messages).
void ApplyMessages(const TranslationPlan& plan);

} // namespace fw::reader
