// folioweaver unpack IN OUT
#include "app/Commands.h"
#include "compress/Stream.h"
#include "compress/TCompress.h"

#include <cstdio>
#include <iostream>

namespace fw::app {

namespace {

int RunUnpack(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::cerr << "usage: folioweaver unpack IN OUT\n";
        return 2;
    }
    compress::FileStream source(args[0], compress::FileStream::Mode::Read);
    try {
        compress::FileStream dest(args[1], compress::FileStream::Mode::Write);
        compress::TCompress compressor;
        compressor.ExpandStream(dest, source);
        dest.Close();
    } catch (...) {
        // A damaged item leaves no half-written file behind.
        std::remove(args[1].c_str());
        throw;
    }
    return 0;
}

} // namespace

FW_COMMAND("unpack", "unpack IN OUT", "expand one stored item written by pack", RunUnpack);

} // namespace fw::app
