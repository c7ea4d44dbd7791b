#pragma once
// What pack and unpack share: one stored-item operation of the coder from the file IN to
// the file OUT. OUT is an output file (core/OutputFile) naming IN as its input: it is
// replaced only when the operation completes, so a failure (a damaged item, a full disk)
// leaves what sat at OUT as it was and nothing beside it.

#include "compress/ItemCoder.h"
#include "compress/Stream.h"

#include <functional>
#include <string>

namespace fw::app {

// Runs `operation(coder, destination, source)` and commits OUT.
using ItemOperation =
    std::function<void(compress::ItemCoder&, compress::Stream& dest, compress::Stream& source)>;
void WriteItemFile(const std::string& in, const std::string& out, const ItemOperation& operation);

} // namespace fw::app
