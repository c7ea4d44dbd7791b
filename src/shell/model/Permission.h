#pragma once
// A permission of the eBook's options record (AllowPrint, AllowCopy ...): a flag member of
// OptionsRecord that grants something to the reader when it is set.

#include "core/CompilerOptions.h"

namespace fw::shell {

using Permission = bool OptionsRecord::*;

} // namespace fw::shell
