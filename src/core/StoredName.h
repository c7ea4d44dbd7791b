#pragma once
// Names that come from outside the program: the catalog names of an eBook (a file made by
// anyone) and the source paths that become such names. A name holding a control byte is
// read differently by the file system and the terminal than by a check of its bytes: a
// zero byte cuts a path where it is used (so "..\0x" would act as ".."), and escape
// sequences drive the terminal. Such a name is unusable: lookups never match it, it never
// becomes part of a path, the compile does not store it, and it is shown only escaped.

#include <string>
#include <string_view>

namespace fw {

// True for a name that is not empty and holds no control byte (no byte below 0x20 and no
// 0x7F, so no zero byte).
bool IsUsableName(std::string_view name);

// The text with each control byte written as \xNN (a zero byte as \x00, an escape as
// \x1B), and each C1 control written in UTF-8 (U+0080 to U+009F) as its two bytes so
// escaped, so that it can be shown on a terminal or in a message whatever it holds.
std::string EscapeControls(std::string_view text);

} // namespace fw
