#pragma once
// Text for the terminal. Names and messages may come from a damaged or hostile eBook (or
// from a file system that allows any byte in a name): every control byte is shown as
// \xNN, so that nothing printed can drive the terminal.

#include <string>
#include <string_view>

namespace fw::app {

// `text` with each control byte (a line break too) shown as \xNN.
std::string TerminalSafe(std::string_view text);

// "folioweaver COMMAND: MESSAGE" on standard error, the message made terminal-safe. With
// `lines`, each line of the message is printed on a line of its own (for messages that
// list names, built with those names already escaped).
void PrintError(std::string_view command, std::string_view message, bool lines = false);

} // namespace fw::app
