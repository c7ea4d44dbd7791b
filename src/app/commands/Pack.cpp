// folioweaver pack [--method NON|RLE|LZH|LH5] IN OUT
#include "app/Commands.h"
#include "compress/Methods.h"
#include "compress/Stream.h"
#include "compress/TCompress.h"

#include <cstdio>
#include <iostream>

namespace fw::app {

namespace {

int RunPack(const std::vector<std::string>& args) {
    int method = compress::kMethodLh5;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--method" && i + 1 < args.size()) {
            auto known = compress::MethodFromTag(args[++i]);
            if (!known || *known == compress::kMethodCustom) {
                std::cerr << "folioweaver pack: unknown method \"" << args[i]
                          << "\" (NON, RLE, LZH or LH5)\n";
                return 2;
            }
            method = *known;
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) {
        std::cerr << "usage: folioweaver pack [--method NON|RLE|LZH|LH5] IN OUT\n";
        return 2;
    }
    compress::FileStream source(files[0], compress::FileStream::Mode::Read);
    try {
        compress::FileStream dest(files[1], compress::FileStream::Mode::Write);
        compress::TCompress compressor;
        compressor.CompressStream(dest, source, method);
        dest.Close();
    } catch (...) {
        std::remove(files[1].c_str());
        throw;
    }
    return 0;
}

} // namespace

FW_COMMAND("pack", "pack [--method NON|RLE|LZH|LH5] IN OUT",
           "write a file as one stored item (LH5 unless another method is named)", RunPack);

} // namespace fw::app
