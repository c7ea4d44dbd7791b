#pragma once
// The coding loop of the lh5 compressor, ar002's lazy match selection: after finding the
// match at the current position, look one position further; a longer match there (or a
// match shorter than 3 here) sends the byte as a literal, else the match is sent and the
// positions it covers are stepped over (each still entered in the match finder).
// Written over any match finder with ar002's interface, so that tests can run a plain
// port of ar002's trie through the same loop.

#include <cstring>

#include "compress/CoderIO.h"
#include "compress/Lh5BlockEncoder.h"
#include "compress/Lh5Format.h"

namespace fw::compress::lh5 {

// Fills dst[0..max) from the source as far as it goes; returns the count.
inline int ReadFully(ByteSource& in, uint8_t* dst, int max) {
    int got = 0;
    while (got < max) {
        size_t n = in.Read(dst + got, static_cast<size_t>(max - got));
        if (n == 0) break;
        got += static_cast<int>(n);
    }
    return got;
}

// Finder: Text() (2 * 8192 + 256 bytes, spaces), kStart, kFirstFill, pos, matchPos,
// matchLen, Insert(), Delete().
template <class Finder> void CodeAll(Finder& mf, ByteSource& in, BlockEncoder& blocks) {
    uint8_t* const text = mf.Text();
    int remaining = ReadFully(in, text + Finder::kStart, Finder::kFirstFill);
    if (remaining == 0) return; // an empty input gives no output at all

    // One position on: the upper part of the text moves down when the position reaches
    // 16384, and the string 8192 positions back leaves the finder as the new one enters.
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
    // A match never runs past the end of the input.
    auto clamp = [&] {
        if (mf.matchLen > remaining) mf.matchLen = remaining;
    };

    mf.matchLen = 0;
    mf.pos = Finder::kStart;
    mf.Insert();
    clamp();
    while (remaining > 0) {
        int lastLen = mf.matchLen;
        const int lastPos = mf.matchPos;
        advance();
        clamp();
        if (mf.matchLen > lastLen || lastLen < kThreshold) {
            blocks.Literal(text[mf.pos - 1]);
        } else {
            blocks.Match(lastLen, static_cast<unsigned>(mf.pos - lastPos - 2) & (kDicSize - 1));
            while (--lastLen > 0)
                advance();
            clamp();
        }
    }
    blocks.Finish();
}

} // namespace fw::compress::lh5
