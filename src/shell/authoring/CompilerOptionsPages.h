#pragma once
// The six pages of the compiler options dialog, laid out with their captions: "通用",
// "功能", "外观", "杂项", "反馈", "目录". Every control of the options table
// (authoring/OptionsControls) is made here, as a line edit, check box or radio button with
// its design name as objectName and its start value; so are the buttons, labels, the icon
// preview and the folder list around them. The dialog finds them by name.

class QTabWidget;

namespace fw::shell {

// Fills `tabs` (its pages are made as its children, named "General", "Intface",
// "Appearance", "Validity", "TabSheet1", "TabSheet2"). Throws std::logic_error when a
// control of the table has no place on a page, or a place names no control of the table.
void BuildOptionsPages(QTabWidget& tabs);

} // namespace fw::shell
