// folioweaver unpack IN OUT
#include "app/Commands.h"
#include "app/ItemFile.h"

#include <iostream>

namespace fw::app {

namespace {

int RunUnpack(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::cerr << "usage: folioweaver unpack IN OUT\n";
        return 2;
    }
    // A damaged item leaves OUT as it was and nothing beside it.
    WriteItemFile(args[0], args[1],
                  [](auto& coder, auto& dest, auto& source) { coder.ExpandStream(dest, source); });
    return 0;
}

} // namespace

FW_COMMAND("unpack", "unpack IN OUT", "expand one stored item written by pack", RunUnpack,
           R"(Expands one stored item written by `pack` (or by a compile) into OUT, verifying
its checksum; OUT is replaced only when the item is whole and sound.

Exit status: 0 on success, 1 on an error, 2 on a usage error.
)");

} // namespace fw::app
