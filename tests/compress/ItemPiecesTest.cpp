// Stored items expanded a piece at a time (the searcher's road): the pieces put together
// are the item's bytes whatever the pieces asked for, a damaged item is refused as the
// whole expansion refuses it, items of other methods are left to the engine, and a reader
// who stops early has read little more than it used.

#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "TestData.h"
#include "compress/Error.h"
#include "compress/ItemCoder.h"
#include "compress/Methods.h"

namespace fw::compress {
namespace {

using namespace test;

// A source over bytes in memory that counts what was read.
class CountingSource final : public ByteSource {
public:
    explicit CountingSource(const Bytes& bytes) : bytes_(bytes) {}
    size_t Read(uint8_t* dst, size_t max) override {
        const size_t n = std::min(max, bytes_.size() - pos_);
        std::copy_n(bytes_.begin() + std::ptrdiff_t(pos_), n, dst);
        pos_ += n;
        return n;
    }
    size_t read() const { return pos_; }

private:
    const Bytes& bytes_;
    size_t pos_ = 0;
};

Bytes Item(const Bytes& data, int method) {
    Bytes item;
    ItemCoder().CompressBytes(data, item, method);
    return item;
}

// Every piece, asking for `want` (or the growing wants of `grow`); checks each piece's size.
Bytes AllPieces(const Bytes& item, size_t want, bool grow = false) {
    CountingSource source(item);
    ItemPieces pieces(source, item.size());
    EXPECT_TRUE(pieces.Taken());
    Bytes out;
    for (;;) {
        const auto piece = pieces.Next(want);
        if (piece.empty()) break;
        EXPECT_LE(piece.size(), 8192u + 256u);
        out.insert(out.end(), piece.begin(), piece.end());
        if (grow) want = std::min<size_t>(want * 2, 8192);
    }
    EXPECT_TRUE(pieces.Next(want).empty());
    return out;
}

TEST(ItemPieces, PiecesMakeTheItemsBytes) {
    struct Case {
        const char* what;
        Bytes data;
        int method;
    };
    const Case cases[] = {
        {"lh5, one byte", TextLike(1, 1), kMethodLh5},
        {"lh5, at the window's size", TextLike(8192, 2), kMethodLh5},
        {"lh5, one past it", TextLike(8193, 3), kMethodLh5},
        {"lh5, several windows", TextLike(70001, 4), kMethodLh5},
        {"plain: coding would not save the header", Random(5000, 5), kMethodLh5},
        {"plain: shorter than a header", Bytes_("short page"), kMethodLh5},
        {"empty", Bytes{}, kMethodLh5},
    };
    for (const Case& c : cases) {
        const Bytes item = Item(c.data, c.method);
        for (size_t want : {size_t(1), size_t(100), size_t(1024), size_t(8192), size_t(100000)})
            EXPECT_EQ(AllPieces(item, want), c.data) << c.what << ", pieces of " << want;
        EXPECT_EQ(AllPieces(item, 1024, true), c.data) << c.what << ", growing pieces";
    }
}

TEST(ItemPieces, DamagedItemsAreRefusedAsWholeExpansionsRefuseThem) {
    const Bytes item = Item(TextLike(50000, 6), kMethodLh5);
    // The error's kind, or "ok".
    auto outcome = [](const std::function<void()>& expand) -> std::string {
        try {
            expand();
            return "ok";
        } catch (const ChecksumError&) {
            return "checksum";
        } catch (const DecodeError&) {
            return "table";
        } catch (const LockedItemError&) {
            return "locked";
        } catch (const ArchiveTypeError&) {
            return "archive type";
        }
    };
    struct Case {
        size_t at; // byte changed
        uint8_t xor_;
    } cases[] = {
        {12, 1},                 // the archive type
        {8, 1},                  // the uncompressed size one more
        {11, 0x80},              // a negative size
        {13, 1},                 // the checksum
        {17, 1},                 // a locked item
        {item.size() - 1, 0x10}, // the coded bytes
        {item.size() / 2, 0x04},
    };
    for (const Case& c : cases) {
        Bytes bad = item;
        bad[c.at] ^= c.xor_;
        const std::string whole = outcome([&] { ItemCoder().ExpandBytes(bad); });
        const std::string pieces = outcome([&] {
            CountingSource source(bad);
            ItemPieces p(source, bad.size());
            if (!p.Taken()) return;
            while (!p.Next(4096).empty()) {
            }
        });
        EXPECT_EQ(pieces, whole) << c.at;
    }
    // An item that expands to no bytes but whose header claims a byte sum.
    Bytes empty(item.begin(), item.begin() + 25);
    std::fill(empty.begin() + 8, empty.begin() + 12, 0);
    EXPECT_EQ(outcome([&] { ItemCoder().ExpandBytes(empty); }), "checksum");
    EXPECT_EQ(outcome([&] {
                  CountingSource source(empty);
                  ItemPieces(source, empty.size());
              }),
              "checksum");
}

TEST(ItemPieces, OtherMethodsAndImplausibleSizesAreLeftToTheEngine) {
    const Bytes text = TextLike(20000, 7);
    for (int method : {kMethodRle, kMethodLzh}) {
        const Bytes item = Item(Bytes(20000, 'a'), method);
        ASSERT_GT(item.size(), 21u);
        ASSERT_EQ(item[0], 'S');
        CountingSource source(item);
        EXPECT_FALSE(ItemPieces(source, item.size()).Taken()) << method;
    }
    // An lh5 item that expands to more than 16 times its coded bytes (long runs of one
    // byte), and one that claims to.
    const Bytes runs = Item(Bytes(50000, 'a'), kMethodLh5);
    CountingSource runsSource(runs);
    EXPECT_FALSE(ItemPieces(runsSource, runs.size()).Taken());
    Bytes item = Item(text, kMethodLh5);
    item[10] ^= 0x40;
    CountingSource source(item);
    EXPECT_FALSE(ItemPieces(source, item.size()).Taken());
}

TEST(ItemPieces, AReaderThatStopsEarlyReadsLittle) {
    const Bytes item = Item(TextLike(300000, 8), kMethodLh5);
    CountingSource source(item);
    ItemPieces pieces(source, item.size());
    ASSERT_TRUE(pieces.Taken());
    const auto first = pieces.Next(1024);
    EXPECT_GE(first.size(), 1024u);
    EXPECT_LE(first.size(), 1024u + 256u);
    EXPECT_LE(source.read(), 21u + 8192u);
    EXPECT_LT(source.read(), item.size() / 4);
}

} // namespace
} // namespace fw::compress
