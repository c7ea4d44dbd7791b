// folioweaver pack [--method NON|RLE|LZH|LH5] IN OUT
#include "app/Commands.h"
#include "app/ItemFile.h"
#include "app/TerminalText.h"
#include "compress/Methods.h"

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
                std::cerr << "folioweaver pack: unknown method \"" << TerminalSafe(args[i])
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
    WriteItemFile(files[0], files[1], [method](auto& coder, auto& dest, auto& source) {
        coder.CompressStream(dest, source, method);
    });
    return 0;
}

} // namespace

FW_COMMAND("pack", "pack [--method NON|RLE|LZH|LH5] IN OUT",
           "write a file as one stored item (LH5 unless another method is named)", RunPack,
           R"(Writes IN as one stored item of the eBook format: a 21-byte header and the coded
bytes, or the bytes themselves when coding would not make them smaller.

Options:
  --method NON|RLE|LZH|LH5    the coding method (LH5 unless named)

Exit status: 0 on success, 1 on an error, 2 on a usage error.
)");

} // namespace fw::app
