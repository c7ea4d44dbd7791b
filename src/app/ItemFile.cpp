#include "app/ItemFile.h"

#include "compress/WriterStream.h"
#include "core/OutputFile.h"

namespace fw::app {

void WriteItemFile(const std::string& in, const std::string& out, const ItemOperation& operation) {
    compress::FileStream source(in);
    OutputOptions options;
    if (auto input = IdentifyFile(in)) options.Inputs.push_back(*input);
    OutputFile output(out, std::move(options));
    compress::WriterStream dest(output.Writer());
    compress::ItemCoder coder;
    operation(coder, dest, source);
    output.Commit();
}

} // namespace fw::app
