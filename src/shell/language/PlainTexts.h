#pragma once
// Texts of the plain layers (which know nothing of Qt) that the window shows: the design's
// Chinese messages of the compile, the about box's product line, the feedback file
// dialog's filters, the message of a mail form in an eBook without a mail server. They are
// marked for lupdate here (PlainTexts.cpp, each checked at compile time against the
// constant it stands for) and translated where the shell shows them.

#include <QString>

#include <string_view>

namespace fw::shell {

// `text` in the interface's language: a text that is, or begins with, one of the marked
// texts has that part translated (a compile warning names its file after the message);
// any other text is shown as it is.
QString PlainText(std::string_view text);

} // namespace fw::shell
