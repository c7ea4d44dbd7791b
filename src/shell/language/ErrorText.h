#pragma once
// An error as the window shows it: its message, the marked texts of the plain layers in the
// interface's language (PlainText). The one place where an exception becomes window text.

#include <QString>

#include <exception>

namespace fw::shell {

// The error's what(), through PlainText.
QString ErrorText(const std::exception& error);
// The error carried across threads: its what(), "unknown error" for an exception that is
// no std::exception, empty for none.
QString ErrorText(const std::exception_ptr& error);

} // namespace fw::shell
