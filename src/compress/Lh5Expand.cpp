#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <span>

#include "compress/Error.h"
#include "compress/Lh5.h"
#include "compress/Lh5BitReader.h"
#include "compress/Lh5DecodeTable.h"
#include "compress/Lh5ExpandMemory.h"
#include "compress/Lh5Format.h"

namespace fw::compress {

using namespace lh5;

namespace {

// Output window: 8192 bytes of history, then room for 8192 new bytes plus the longest
// match and the overrun of a copy done in 16-byte steps. The history starts as spaces.
constexpr int kHistory = kDicSize;
constexpr int kFlushAt = 2 * kDicSize;
constexpr int kWindowSize = kFlushAt + kMaxMatch + 16;

std::atomic<bool> baselineOnly{false};

bool Bmi2Present() {
#if defined(__x86_64__)
    static const bool present = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2");
    return present;
#else
    return false;
#endif
}

bool Bmi2Decoder() {
    return Bmi2Present() && !baselineOnly.load(std::memory_order_relaxed);
}

[[noreturn]] void Bad(DecodeFault fault) {
    throw DecodeError(fault);
}

// The faults of a table of up to 19 code lengths sent in 3-bit fields.
struct SmallTableFaults {
    DecodeFault count, symbol, code;
};
constexpr SmallTableFaults kCodeLengthFaults = {
    DecodeFault::CodeLengthCount, DecodeFault::CodeLengthSymbol, DecodeFault::CodeLengthCode};
constexpr SmallTableFaults kPositionFaults = {
    DecodeFault::PositionCount, DecodeFault::PositionSymbol, DecodeFault::PositionCode};

// Copies a match byte by byte in effect (an overlapping source repeats what was just
// written), in wide steps where the distance allows. May write up to 15 bytes past
// dst + len.
inline void CopyMatch(uint8_t* dst, unsigned dist, unsigned len) {
    const uint8_t* src = dst - dist;
    if (dist >= 16) {
        for (unsigned i = 0; i < len; i += 16)
            std::memcpy(dst + i, src + i, 16);
    } else if (dist >= 8) {
        for (unsigned i = 0; i < len; i += 8)
            std::memcpy(dst + i, src + i, 8);
    } else if (dist == 1) {
        std::memset(dst, src[0], len);
    } else {
        for (unsigned i = 0; i < len; ++i)
            dst[i] = src[i];
    }
}

// `a` where `mask` is all ones, `b` where it is zero, without a branch.
inline unsigned Choose(uint32_t mask, unsigned a, unsigned b) {
    return (a & mask) | (b & ~mask);
}

// CopyMatch for the fast road: the first 32 bytes in two unconditional steps. May write
// up to 29 bytes past dst + len for the shortest matches, 15 for longer ones.
inline void CopyMatchFast(uint8_t* dst, unsigned dist, unsigned len) {
    if (dist < 16) {
        CopyMatch(dst, dist, len);
        return;
    }
    const uint8_t* src = dst - dist;
    std::memcpy(dst, src, 16);
    std::memcpy(dst + 16, src + 16, 16);
    for (unsigned i = 32; i < len; i += 16)
        std::memcpy(dst + i, src + i, 16);
}

class Expander {
public:
    explicit Expander(ByteSource& in) : reader_(in) {}
    Expander(const uint8_t* data, size_t n) : reader_(data, n) {}

    void Run(ByteSink& out, uint32_t size);
    void RunInto(uint8_t* out, uint32_t size);
    // A piece at a time: Start, then Piece until it gives nothing.
    void Start(uint32_t size);
    std::span<const uint8_t> Piece(size_t want);

private:
    void ReadBlockHeader();
    template <class Table>
    void ReadSmallLengths(Table& table, int numSymbols, int countBits, int special,
                          const SmallTableFaults& faults);
    void ReadLiteralLengths();
    // InWindow: `w` is window_ itself (streaming), which the compiler knows to leave the
    // other members alone; otherwise any buffer, such as the destination in memory.
    template <bool InWindow> int Decode(uint8_t* w, int pos, int stop);
    // Decode's body, compiled twice: for any x86-64, and for processors with the bit
    // manipulation instructions (BMI2: shifts by any register, no count register to
    // load), which take fewer instructions per symbol.
    template <bool InWindow>
    [[gnu::always_inline]] inline int DecodeLoop(uint8_t* w, int pos, int stop);
    template <bool InWindow> int DecodeBaseline(uint8_t* w, int pos, int stop);
    // The literal/length entry at the top of `bits`, through its subtable if it has one.
    // The block's code has symbols (ReadBlockHeader): every entry leads to one.
    [[gnu::always_inline]] uint32_t LiteralEntryAt(uint64_t bits) const {
        uint32_t e = cTable_.primary[bits >> (64 - LiteralTable::kPrimaryBits)];
        if (e & LiteralTable::kSlow) e = cTable_.Sub(e, bits);
        return e;
    }
    // Decodes a position code and the extra bits after it: the match's distance. A block
    // may have a position code without symbols as long as it holds no match.
    [[gnu::always_inline]] unsigned DecodeDistance(BitState& s) const {
        uint32_t pe = pTable_.primary[s.bits >> (64 - PositionTable::kPrimaryBits)];
        if (pe & PositionTable::kSlow) {
            if (pe & PositionTable::kNone) Bad(DecodeFault::MissingPosition);
            pe = pTable_.Sub(pe, s.bits);
        }
        const unsigned dist = PositionTable::Distance(pe, s.bits);
        s.Skip(static_cast<int>(EntryTake(pe)));
        return dist;
    }
#if defined(__x86_64__)
    template <bool InWindow>
    [[gnu::target("avx2,bmi,bmi2,lzcnt,popcnt")]] int DecodeBmi2(uint8_t* w, int pos, int stop);
#endif

    BitReader reader_;
    uint32_t blockLeft_ = 0; // symbols left in the current block
    LiteralTable cTable_;
    PositionTable pTable_;
    DecodeTable<kNumT, 8> tTable_;
    uint8_t lengths_[kNumT];
    // The literal/length code of the block being read: its lengths, or (below kNumC) the
    // one symbol of a code that has no bits.
    LiteralLengths literalLengths_;
    unsigned literalOnly_ = kNumC;
    // Of the expansion a piece at a time: where the next byte goes, and how many are left.
    int piecePos_ = kHistory;
    uint64_t pieceLeft_ = 0;
    alignas(16) uint8_t window_[kWindowSize];
};

// A table of up to 19 code lengths: 3-bit fields, 7 extended by one for each further
// 1 bit; after entry `special` a 2-bit count of zero lengths. A count of 0 is followed by
// the one symbol that every lookup yields.
template <class Table>
void Expander::ReadSmallLengths(Table& table, int numSymbols, int countBits, int special,
                                const SmallTableFaults& faults) {
    const int n = static_cast<int>(reader_.Get(countBits));
    if (n == 0) {
        const unsigned only = reader_.Get(countBits);
        if (only >= unsigned(numSymbols)) Bad(faults.symbol);
        table.Fill(only);
        return;
    }
    if (n > numSymbols) Bad(faults.count);
    std::memset(lengths_, 0, static_cast<size_t>(numSymbols));
    int i = 0;
    while (i < n) {
        reader_.Refill();
        BitState& s = reader_.state;
        int len = static_cast<int>(s.Peek(3));
        if (len == 7) {
            const int ones = __builtin_clzll(~(s.bits << 3));
            if (ones > kMaxCodeLength - 7) Bad(DecodeFault::LengthTooLong);
            len += ones;
            s.Skip(3 + ones + 1);
        } else {
            s.Skip(3);
        }
        lengths_[i++] = static_cast<uint8_t>(len);
        if (i == special) i += static_cast<int>(reader_.Get(2));
    }
    if (!table.Build(lengths_)) Bad(faults.code);
}

// The literal/length code lengths, sent with the code-length code: symbol 0 is one zero
// length, 1 a run of 3..18 zeros, 2 a run of 20..531 zeros, k + 2 the length k. The table
// is built once the position code is known.
void Expander::ReadLiteralLengths() {
    const int n = static_cast<int>(reader_.Get(kCountBitsC));
    literalOnly_ = kNumC;
    if (n == 0) {
        const unsigned only = reader_.Get(kCountBitsC);
        if (only >= unsigned(kNumC)) Bad(DecodeFault::LiteralSymbol);
        literalOnly_ = only;
        return;
    }
    if (n > kNumC) Bad(DecodeFault::LiteralCount);
    literalLengths_.Clear();
    // The reader's state in locals, as in Decode: refilled and read exactly as the
    // reader's own Refill and Get do.
    BitState s = reader_.state;
    int i = 0;
    while (i < n) {
        if (!s.RefillFast()) {
            reader_.state = s;
            reader_.Refill();
            s = reader_.state;
        }
        const uint16_t e = tTable_.Lookup(s.bits);
        const unsigned sym = EntrySymbol(e);
        if (sym >= unsigned(kNumT)) Bad(DecodeFault::MissingCodeLength);
        s.Skip(static_cast<int>(EntryLength(e)));
        if (sym > 2) {
            literalLengths_.Add(i++, static_cast<int>(sym - 2));
            continue;
        }
        int run = 1;
        if (sym > 0) {
            const int bits = sym == 1 ? 4 : kCountBitsC;
            if (s.avail < bits) {
                reader_.state = s;
                reader_.Refill();
                s = reader_.state;
            }
            run = static_cast<int>(s.Peek(bits)) + (sym == 1 ? 3 : 20);
            s.Skip(bits);
        }
        if (i + run > kNumC) Bad(DecodeFault::ZeroRunTooLong);
        i += run;
    }
    reader_.state = s;
}

void Expander::ReadBlockHeader() {
    blockLeft_ = reader_.Get(kBlockCountBits);
    // No coder writes an empty block; a count of 0 is what the zeros past the end of a
    // truncated stream read as.
    if (blockLeft_ == 0) Bad(DecodeFault::EmptyBlock);
    ReadSmallLengths(tTable_, kNumT, kCountBitsT, 3, kCodeLengthFaults);
    ReadLiteralLengths();
    ReadSmallLengths(pTable_, kNumP, kCountBitsP, -1, kPositionFaults);
    if (literalOnly_ < unsigned(kNumC)) {
        cTable_.Fill(literalOnly_, pTable_);
        return;
    }
    // A code without symbols could decode none of the block's symbols.
    if (literalLengths_.numUsed == 0) Bad(DecodeFault::MissingLiteral);
    if (!cTable_.Build(literalLengths_, pTable_)) Bad(DecodeFault::LiteralCode);
}

// Decodes symbols into `w` from `pos` until `stop` is reached or passed (a match may run
// past it; nothing is written at stop + kMaxMatch + 16 or beyond); returns the new
// position. The 8192 bytes before the first position written must hold the history.
//
// Far from the end of the coded bytes and with two or more symbols left in the block,
// symbols are decoded on a fast road: one refill per step without a bounds check, two
// literals or a match and its position per lookup where the table has them together,
// literals and such matches without a branch between them. Elsewhere one symbol at a
// time with the reader's checks, which see the same bits either way: the fast road stops
// while at least kFastInput bytes remain, so every refill that could meet the end happens
// on the careful road, and the first refill there leaves the reader as if it had gone
// symbol by symbol.
template <bool InWindow> int Expander::Decode(uint8_t* const out, int pos, const int stop) {
#if defined(__x86_64__)
    if (Bmi2Decoder()) return DecodeBmi2<InWindow>(out, pos, stop);
#endif
    return DecodeBaseline<InWindow>(out, pos, stop);
}

template <bool InWindow> int Expander::DecodeBaseline(uint8_t* const out, int pos, const int stop) {
    return DecodeLoop<InWindow>(out, pos, stop);
}

#if defined(__x86_64__)
template <bool InWindow> int Expander::DecodeBmi2(uint8_t* const out, int pos, const int stop) {
    return DecodeLoop<InWindow>(out, pos, stop);
}
#endif

template <bool InWindow>
inline int Expander::DecodeLoop(uint8_t* const out, int pos, const int stop) {
    constexpr ptrdiff_t kFastInput = 48; // well over the bits of a block header, in bytes
    uint8_t* const w = InWindow ? window_ : out;
    // Locals: the stores to `w` may alias any member.
    BitState s = reader_.state;
    uint32_t blockLeft = blockLeft_;
    while (pos < stop) {
        if (blockLeft == 0) {
            reader_.state = s;
            ReadBlockHeader();
            s = reader_.state;
            blockLeft = blockLeft_;
        }
        // Not with all 64 bits valid (only after a slow refill): the fast road's refill
        // needs at least one bit of room.
        if (blockLeft >= 2 && s.end - s.ptr >= kFastInput && pos < stop && s.RefillFast() &&
            s.avail < 64) {
            // The entry of the next symbol is looked up before the refill: at least 12
            // bits are left after any step, and a refill changes none of them.
            uint32_t e = cTable_.primary[s.bits >> (64 - LiteralTable::kPrimaryBits)];
            // Steps that certainly start within the bounds: each gives at most 256 bytes,
            // takes at most two symbols and moves the input by at most 7 bytes. The last
            // batch ends exactly where the bounds are first reached.
            for (;;) {
                ptrdiff_t steps = std::min<ptrdiff_t>({(stop - pos + kMaxMatch - 1) / kMaxMatch,
                                                       ptrdiff_t(blockLeft / 2),
                                                       (s.end - s.ptr - kFastInput + 7) / 7});
                if (steps <= 0) break;
                for (; steps > 0; --steps) {
                    uint64_t word;
                    std::memcpy(&word, s.ptr, 8);
                    s.bits |= __builtin_bswap64(word) >> s.avail;
                    s.ptr += (static_cast<unsigned>(s.avail) ^ 63u) >> 3;
                    s.avail |= 56;
                    if (e & LiteralTable::kSlow) e = cTable_.Sub(e, s.bits);
                    const uint64_t before = s.bits;
                    s.Skip(static_cast<int>(EntryTake(e)));
                    uint8_t* const dst = w + pos;
                    if (!(e & (LiteralTable::kLiteral | LiteralTable::kWithPosition))) {
                        // A match whose position code is looked up on its own.
                        --blockLeft;
                        const unsigned len = LiteralTable::MatchLength(e);
                        const unsigned dist = DecodeDistance(s);
                        CopyMatchFast(dst, dist, len);
                        pos += static_cast<int>(len);
                    } else {
                        // Literals and matches alike, without a branch between them (one taken
                        // at random, mispredicted about one step in three): a literal copies
                        // 32 bytes of old history, to be overwritten later, then stores its
                        // bytes.
                        const uint32_t literal = LiteralTable::LiteralMask(e);
                        const unsigned count = LiteralTable::Count(e);
                        const unsigned dist =
                            Choose(literal, kHistory, LiteralTable::Distance(e, before));
                        const unsigned len = Choose(literal, count, LiteralTable::MatchLength(e));
                        blockLeft -= count; // a match's entry counts 1
                        if (dist < 16) {
                            CopyMatch(dst, dist, len);
                        } else {
                            const uint8_t* src = dst - dist;
                            std::memcpy(dst, src, 16);
                            std::memcpy(dst + 16, src + 16, 16);
                            for (unsigned i = 32; i < len; i += 16)
                                std::memcpy(dst + i, src + i, 16);
                        }
                        // The entry's literal bytes: a literal's at dst, a match's (no bytes of
                        // its own) past its end, where later output goes.
                        const auto two = static_cast<uint16_t>(e >> 8);
                        std::memcpy(dst + (len & ~literal), &two, 2);
                        pos += static_cast<int>(len);
                    }
                    e = cTable_.primary[s.bits >> (64 - LiteralTable::kPrimaryBits)];
                }
            }
        }
        if (pos >= stop) break;
        if (blockLeft == 0) continue;
        --blockLeft;
        if (!s.RefillFast()) {
            reader_.state = s;
            reader_.Refill();
            s = reader_.state;
        }
        const uint32_t e = LiteralEntryAt(s.bits);
        s.Skip(static_cast<int>(LiteralTable::FirstLength(e)));
        if (LiteralTable::IsLiteral(e)) {
            w[pos++] = static_cast<uint8_t>(e >> 8);
            continue;
        }
        const unsigned len = LiteralTable::MatchLength(e);
        const unsigned dist = DecodeDistance(s);
        CopyMatch(w + pos, dist, len);
        pos += static_cast<int>(len);
    }
    reader_.state = s;
    blockLeft_ = blockLeft;
    return pos;
}

void Expander::Run(ByteSink& out, uint32_t size) {
    std::memset(window_, ' ', kHistory);
    int pos = kHistory;
    uint64_t left = size;
    while (left > 0) {
        const int stop = pos + static_cast<int>(std::min<uint64_t>(left, kFlushAt - pos));
        pos = Decode<true>(window_, pos, stop);
        const auto n = static_cast<size_t>(std::min<uint64_t>(pos - kHistory, left));
        out.Write(window_ + kHistory, n);
        left -= n;
        if (left == 0) break;
        std::memmove(window_, window_ + pos - kHistory, kHistory);
        pos = kHistory;
    }
}

void Expander::Start(uint32_t size) {
    std::memset(window_, ' ', kHistory);
    piecePos_ = kHistory;
    pieceLeft_ = size;
}

// As Run, with the window moved on before a piece instead of after the bytes are handed
// on. A match may run past the piece's end: its bytes come with the piece.
std::span<const uint8_t> Expander::Piece(size_t want) {
    if (pieceLeft_ == 0 || want == 0) return {};
    if (piecePos_ >= kFlushAt) {
        std::memmove(window_, window_ + piecePos_ - kHistory, kHistory);
        piecePos_ = kHistory;
    }
    const int start = piecePos_;
    const int stop =
        start +
        static_cast<int>(std::min<uint64_t>({pieceLeft_, want, uint64_t(kFlushAt - start)}));
    piecePos_ = Decode<true>(window_, start, stop);
    const auto n = static_cast<size_t>(std::min<uint64_t>(piecePos_ - start, pieceLeft_));
    pieceLeft_ -= n;
    return {window_ + start, n};
}

// The first 8192 bytes and the last few hundred are decoded in the window (the first
// need the history of spaces, the last the room a match may run over); everything
// between goes straight to `out`, whose own bytes are the history. Positions in `out` are
// counted from a base 8192 bytes back, in steps of at most 1 GiB.
void Expander::RunInto(uint8_t* out, uint32_t size) {
    constexpr size_t kSlack = kMaxMatch + 16; // a match's run past its stop and overrun
    constexpr size_t kStep = size_t(1) << 30;
    std::memset(window_, ' ', kHistory);
    int pos = Decode<false>(window_, kHistory,
                            kHistory + static_cast<int>(std::min<size_t>(size, kDicSize)));
    size_t done = std::min<size_t>(static_cast<size_t>(pos - kHistory), size);
    std::memcpy(out, window_ + kHistory, done);
    while (done < size && size - done > kSlack) {
        uint8_t* const base = out + done - kHistory;
        const size_t step = std::min(size - kSlack - done, kStep);
        pos = Decode<false>(base, kHistory, kHistory + static_cast<int>(step));
        done += static_cast<size_t>(pos - kHistory);
    }
    if (done >= size) return;
    // At least 8192 bytes are out by now.
    std::memcpy(window_, out + done - kHistory, kHistory);
    const auto rest = static_cast<int>(size - done);
    Decode<false>(window_, kHistory, kHistory + rest);
    std::memcpy(out + done, window_ + kHistory, static_cast<size_t>(rest));
}

} // namespace

void Lh5Expand(ByteSource& in, ByteSink& out, uint32_t originalSize) {
    if (originalSize == 0) return;
    auto expander = std::make_unique<Expander>(in);
    expander->Run(out, originalSize);
}

bool Lh5UseBaselineDecoder(bool only) {
    baselineOnly = only;
    return Bmi2Present();
}

struct Lh5Pieces::State {
    Expander expander;
    explicit State(ByteSource& in) : expander(in) {}
};

Lh5Pieces::Lh5Pieces(ByteSource& in, uint32_t originalSize) : state_(std::make_unique<State>(in)) {
    state_->expander.Start(originalSize);
}

Lh5Pieces::~Lh5Pieces() = default;

std::span<const uint8_t> Lh5Pieces::Next(size_t want) {
    return state_->expander.Piece(want);
}

void Lh5ExpandInto(std::span<const uint8_t> in, uint8_t* out, uint32_t originalSize) {
    if (originalSize == 0) return;
    auto expander = std::make_unique<Expander>(in.data(), in.size());
    expander->RunInto(out, originalSize);
}

} // namespace fw::compress
