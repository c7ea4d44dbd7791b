#pragma once
// The addresses and texts that go into a mail's envelope and headers. They come from a
// page's form action, the eBook's options and the window caption, so each is checked:
// a line break or another control character would let a page add headers or recipients
// of its own, and a second address would send the answers to someone else.

#include "feedback/Error.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace fw::feedback {

// Checks one mail address used as written: printable ASCII without blanks, not starting
// with "-", and none of < > ( ) [ ] \ , ; : " ? & # (no second address, display name,
// URL or command-line option can hide in it). `role` names it in the message
// ("recipient", "sender"). Throws MailRefusedError.
void CheckMailAddress(std::string_view address, std::string_view role);

// Checks a header text (UTF-8): no control characters. Throws MailRefusedError.
void CheckHeaderText(std::string_view text, std::string_view role);

// The subject of a mail sent by SMTP: the caption's last part (after its last "\", "/"
// or ":") followed by " from Folioweaver".
std::string SmtpSubject(std::string_view caption);

// The subject of a mail handed to the mail program: "响应从" and the caption, at most 255
// characters (never cutting a UTF-8 character).
std::string MailProgramSubject(std::string_view caption);

// A header value fit for a mail: printable ASCII as it is, other text as RFC 2047
// encoded words (UTF-8, base64), each under the line limit.
std::string EncodeHeaderValue(std::string_view text);

// Base64 of the bytes (RFC 4648, with padding).
std::string Base64(std::string_view bytes);

} // namespace fw::feedback
