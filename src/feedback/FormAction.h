#pragma once
// Form actions: a form of an eBook page whose action is a command of the eBook instead of
// a server. The action is the last element of the action URL (after its last "/" or "\"):
// a keyword, its argument, and optionally "+" and the page to show afterwards, which may
// name a frame in parentheses:
//
//     PRINTC?receipt.htm+thanks.htm(main)
//
// Keywords (any letter case; each "C" form empties the submission stack afterwards):
//     PRINT?  PRINTC?     template page    print the filled-in page
//     GENERATE? GENERATEC? template page   show the filled-in page in the main browser
//     FILE?   FILEC?      dialog title     save the feedback file (title URL-escaped)
//     MAPI?   MAPIC?      recipient        hand the mail to the reader's mail program
//     SMAPI?  SMAPIC?     recipient        the same (no dialog was the intent)
//     SMTP?   SMTPC?      recipient        send through the eBook's SMTP server
//     STACK?              stack key        keep the answers only
//     STACKF?             stack key        keep the answers and show a message

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw::feedback {

enum class ActionKind { Print, Generate, File, Mapi, Smapi, Smtp, Stack, StackMessage };

struct FormAction {
    ActionKind kind = ActionKind::Stack;
    bool clearsStack = false; // a "C" keyword
    // The text after the keyword: the template page, dialog title, recipient or stack
    // key. It is also the key of this submission in the stack.
    std::string argument;
    std::string nextPage; // after the first "+"; empty when no page follows
};

// The action of an action URL, or nothing when its last element starts with no keyword.
std::optional<FormAction> ParseFormAction(std::string_view url);

// The action keywords in upper case ("PRINT?" ...), for the page script that tells the
// forms it hands over from the others (src/shell/browser/PageBridge).
std::vector<std::string_view> FormActionKeywords();

// True when the URL's last element starts with an action keyword: the shell hands such a
// form submission (a POST of urlencoded data) to the form actions instead of navigating.
bool IsFormActionUrl(std::string_view url);

// The folder of the form: the action URL before its last element, without the content
// scheme prefix ("fv32pp:/site/forms/PRINT?r.htm" gives "/site/forms/").
std::string FormFolder(std::string_view url);

// The posted text as field lines: the text up to its first zero byte is split at every
// "&" and each piece is URL-decoded (a decoded piece that ends with a zero character
// loses it). Throws ConvertError for a bad escape.
std::vector<std::string> DecodeFields(std::string_view posted);

// The page a form action shows next, and the frame to show it in (empty: the page).
struct PageTarget {
    std::string path;
    std::string frame;
    bool operator==(const PageTarget&) const = default;
};

// The next page of a form action in the form's folder: "thanks.htm(main)" names the
// frame "main". Only the next page is searched for the parenthesis, so a folder whose
// name holds one is kept whole.
PageTarget NextPageTarget(std::string_view formFolder, std::string_view nextPage);

} // namespace fw::feedback
