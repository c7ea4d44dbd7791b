#pragma once
// Handing a mail to the reader's own mail program: the desktop's `xdg-email` opens a new
// message with the recipient, subject, body and attachment filled in, and the reader
// sends it. The shell runs the program; this is what it is given.

#include <string>
#include <string_view>
#include <vector>

namespace fw::feedback {

// The body of a mail whose data is attached.
inline constexpr std::string_view kMailProgramAttachedBody = "附属数据";

struct MailProgramRequest {
    // True for the actions that show the mail program's dialog. The mail program always
    // shows its message window, so the reader sends the mail either way.
    bool showDialog = true;
    std::string recipient;  // checked with CheckMailAddress
    std::string subject;    // MailProgramSubject of the window caption
    std::string body;       // the feedback text inline, or the attached-data line
    std::string attachment; // the feedback file; empty when the text is inline
};

// The command line: "xdg-email" and its arguments, UTF-8, the recipient last (it never
// starts with "-", so it cannot pass for an option).
std::vector<std::string> XdgEmailArguments(const MailProgramRequest& request);

} // namespace fw::feedback
