// folioweaver unpack IN OUT
#include "app/Commands.h"
#include "app/OutputStream.h"
#include "compress/ItemCoder.h"
#include "compress/Stream.h"
#include "core/OutputFile.h"

#include <iostream>

namespace fw::app {

namespace {

int RunUnpack(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::cerr << "usage: folioweaver unpack IN OUT\n";
        return 2;
    }
    compress::FileStream source(args[0]);
    OutputOptions options;
    if (auto input = IdentifyFile(args[0])) options.Inputs.push_back(*input);
    // A damaged item leaves OUT as it was and nothing beside it.
    OutputFile output(args[1], std::move(options));
    OutputStream dest(output);
    compress::ItemCoder compressor;
    compressor.ExpandStream(dest, source);
    output.Commit();
    return 0;
}

} // namespace

FW_COMMAND("unpack", "unpack IN OUT", "expand one stored item written by pack", RunUnpack,
           R"(Expands one stored item written by `pack` (or by a compile) into OUT, verifying
its checksum; OUT is replaced only when the item is whole and sound.

Exit status: 0 on success, 1 on an error, 2 on a usage error.
)");

} // namespace fw::app
