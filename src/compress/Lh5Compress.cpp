#include <memory>

#include "compress/Lh5.h"
#include "compress/Lh5BlockEncoder.h"
#include "compress/Lh5MatchFinder.h"
#include "compress/Lh5Parser.h"

namespace fw::compress {

namespace {

// Everything one compression needs, allocated once per operation.
struct CompressorState {
    explicit CompressorState(ByteSink& out) : blocks(out) {}
    lh5::MatchFinder finder;
    lh5::BlockEncoder blocks;
};

} // namespace

void Lh5Compress(ByteSource& in, ByteSink& out) {
    auto state = std::make_unique<CompressorState>(out);
    lh5::CodeAll(state->finder, in, state->blocks);
}

} // namespace fw::compress
