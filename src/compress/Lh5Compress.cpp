#include <cstring>
#include <memory>

#include "compress/Lh5.h"
#include "compress/Lh5BlockEncoder.h"
#include "compress/Lh5MatchFinder.h"

namespace fw::compress {

using namespace lh5;

namespace {

// Fills dst[0..max) from the source as far as it goes; returns the count.
int ReadFully(ByteSource& in, uint8_t* dst, int max) {
    int got = 0;
    while (got < max) {
        size_t n = in.Read(dst + got, static_cast<size_t>(max - got));
        if (n == 0) break;
        got += static_cast<int>(n);
    }
    return got;
}

struct CompressorState {
    explicit CompressorState(ByteSink& out) : blocks(out) {}
    MatchFinder finder;
    BlockEncoder blocks;
};

} // namespace

void Lh5Compress(ByteSource& in, ByteSink& out) {
    auto state = std::make_unique<CompressorState>(out);
    MatchFinder& mf = state->finder;
    BlockEncoder& blocks = state->blocks;
    uint8_t* text = mf.Text();

    int remaining = ReadFully(in, text + MatchFinder::kStart, MatchFinder::kFirstFill);
    if (remaining == 0) return;

    auto advance = [&] {
        --remaining;
        if (++mf.pos == 2 * kDicSize) {
            std::memmove(text, text + kDicSize, kDicSize + kMaxMatch);
            remaining += ReadFully(in, text + kDicSize + kMaxMatch, kDicSize);
            mf.pos = kDicSize;
        }
        mf.Delete();
        mf.Insert();
    };

    mf.matchLen = 0;
    mf.pos = MatchFinder::kStart;
    mf.Insert();
    if (mf.matchLen > remaining) mf.matchLen = remaining;
    while (remaining > 0) {
        int lastLen = mf.matchLen;
        int lastPos = mf.matchPos;
        advance();
        if (mf.matchLen > remaining) mf.matchLen = remaining;
        if (mf.matchLen > lastLen || lastLen < kThreshold) {
            blocks.Literal(text[mf.pos - 1]);
        } else {
            blocks.Match(lastLen, static_cast<unsigned>(mf.pos - lastPos - 2) & (kDicSize - 1));
            while (--lastLen > 0)
                advance();
            if (mf.matchLen > remaining) mf.matchLen = remaining;
        }
    }
    blocks.Finish();
}

} // namespace fw::compress
