#pragma once
// The names and descriptions assistive technology (a screen reader, over AT-SPI) reads for
// the program's controls, in the interface's language. One home for every window and
// dialog: `WatchAccessibleNames` installs, once per process, a filter that names each
// widget as it shows and names a whole window again when the language changes;
// `NameControls` names a window again after its texts changed (an eBook's translation).
//
// A control the toolkit already names from its own text (a button's caption, a label, a
// group box's title, a window's title, a label whose buddy it is) keeps that name, which
// follows its text. Any other control gets one derived from what the reader sees of it:
// its tool tip, a line edit's placeholder, the caption of the tab that shows it, a menu's
// title, the label beside it in its layout; where it has none of these, the explicit text
// of its objectName (the table in AccessibleNames.cpp). The description is the tool tip,
// else the explicit description, the status tip, or the name.
//
// A name a part set itself is never overwritten: only the names and descriptions set here
// (remembered on the widget) are worked out again. Widgets inside the browser view (the
// engine's own) are left to the engine, which exposes the page.

class QString;
class QTreeWidget;
class QWidget;

namespace fw::shell {

// Installs the application-wide filter (idempotent; needs a QApplication).
void WatchAccessibleNames();

// Names `window` and every widget below it, and its menus; what was named here before is
// worked out again from the current texts.
void NameControls(QWidget* window);

// Names the cells of `tree`'s rows that show no text ("Line: none", by the column's
// header): a reader moving along a row hears every cell, an empty one too. Called after the
// rows are filled.
void NameEmptyCells(QTreeWidget& tree);

// A caption as it is heard and shown without its access key: "&File" is "File", "文件(&F)"
// is "文件", "&&" is "&"; surrounding space removed.
QString CaptionHeard(QString text);

// The accessible name and description of `widget` as assistive technology reads them
// (the toolkit's rules: the accessible name, else the control's own text).
QString AccessibleName(const QWidget* widget);
QString AccessibleDescription(const QWidget* widget);

} // namespace fw::shell
