#pragma once
// The interface translation of an eBook, applied to its window (ApplyTranslation) while
// the catalog is loaded, before the options are applied and the first page shows.
//
// The translation block the session read from the eBook is expanded and planned
// (reader/Translation) against the window's controls, found by their design names:
// every child of the window with an objectName, as a tool button, another button, a
// check box or a menu item (an action, a menu's own item included). The plan's texts are
// set as plain text: captions with setText, hints as tool tips escaped so that the
// toolkit never takes them for rich text. The pop-up twins of menu items are controls
// like any other ("mpLargest" ...): they take the captions the plan copies to them.
//
// The search pane's side ("Searching"): its check boxes and tool buttons are found by name
// like every control; its scope list gets the texts of its entries and loses the keywords
// entry through the pane (SearchPane::SetScopeText, RemoveKeywordsEntry), which from then
// on maps its second entry to all text (search::ScopeFromListIndex).
//
// Never in the authoring window. When the window presents another eBook, what the earlier
// translation changed is put back first (texts, tool tips, the scope list, the message
// table), so that each eBook shows its own words or the design's. A translation that
// cannot be read, or keys that change nothing, never stop the eBook from opening; they are
// logged (category "folioweaver.translation": problems as warnings, the keys that changed
// nothing as information), with control characters shown as \xNN.

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

namespace fw::reader {
struct TranslationPlan;
}

namespace fw::shell {

class PresentedBook;
class SearchPane;

class InterfaceTranslation : public QObject {
    Q_OBJECT
public:
    InterfaceTranslation(QObject* window, const PresentedBook& book);

    // Applies the translation of the eBook the session presents (nothing in authoring
    // mode, or when the eBook has none, after putting back what an earlier one changed).
    void ApplyTranslation();

private:
    void Apply(const reader::TranslationPlan& plan);
    void ApplyScopeList(const reader::TranslationPlan& plan);
    void Restore();

    // What a change replaced, to be put back when another eBook is presented.
    struct Replaced {
        QPointer<QObject> control;
        bool hint = false; // the tool tip; otherwise the text
        QString before;
    };
    void Remember(QObject* control, bool hint, const QString& before);

    QObject* window_;
    const PresentedBook& book_;
    std::vector<Replaced> replaced_;
    QPointer<SearchPane> scopeChanged_; // the pane whose scope list a translation changed
};

} // namespace fw::shell
