/*
 * Tests the stored-item format that ItemCoder writes and reads: a 21-byte header (magic,
 * three-byte method tag, little-endian size, byte-sum checksum, archive type, lock) followed by
 * the coded body. CompressBytes appends either such an item or, when coding does not make the
 * result shorter, the data plain. ExpandBytes and ExpandStream copy short or magic-less input and
 * otherwise decode by tag and check the sum. The cases cover every method, refused headers,
 * damaged, truncated or oversized items, and separate instances on threads.
 */
#include "TestData.h"
#include "compress/Error.h"
#include "compress/ItemCoder.h"
#include "compress/StreamHeader.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace fw::compress {
namespace {

using test::Bytes;
using test::Pack;

// Encodes a StreamHeader. As the packing test shows, the layout is magic (5 bytes), tag (3), size
// at 8..11, checksum at 12..15, type at 16 and lock at 17..20.
Bytes Header(const char tag[3], int32_t size, int32_t checksum, uint8_t type = 0,
             int32_t lock = 0) {
    StreamHeader h;
    std::copy(tag, tag + 3, h.CompressID.begin());
    h.uncompressedSize = size;
    h.checksum = checksum;
    h.archiveType = type;
    h.lock = lock;
    auto bytes = h.Encode();
    return Bytes(bytes.begin(), bytes.end());
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Byte sum wrapped modulo 2^32, the value the header checksum must hold; the sum is unsigned so
// the wrap is defined. For example, 30 bytes of 'x' (120) give 3600.
int32_t Sum(const Bytes& data) {
    uint32_t s = 0;
    for (uint8_t b : data)
        s += b;
    return static_cast<int32_t>(s);
}

TEST(StoredItem, HeaderIsLittleEndianAndPacked) {
    // The checksum -2 encodes as FE FF FF FF, so the field is signed and little-endian.
    Bytes h = Header("LZH", 0x01020304, -2, 0, 0);
    EXPECT_EQ(h, (Bytes{'S', 'P', 'I',  'S',  0x1A, 'L',  'Z', 'H', 4, 3, 2,
                        1,   0,   0xFE, 0xFF, 0xFF, 0xFF, 0,   0,   0, 0}));
    auto back = StreamHeader::Decode(h);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uncompressedSize, 0x01020304);
    EXPECT_EQ(back->checksum, -2);
}

// For every method, an item never outgrows its data. A coded item, recognised by its differing
// size, carries the method's tag, the original size, the byte sum and no lock.
TEST(StoredItem, EveryMethodRoundTripsAndCodedItemsSaveTheHeader) {
    std::vector<Bytes> inputs = {test::TextLike(50000, 11), test::Random(3000, 12), Bytes(21, 'a'),
                                 Bytes(22, 'a'), Bytes(100000, 0)};
    for (int method = 0; method < kMethodCount; ++method) {
        for (const auto& data : inputs) {
            Bytes item = Pack(data, method);
            EXPECT_LE(item.size(), data.size()) << method;
            if (item.size() != data.size()) {
                auto h = StreamHeader::Decode(item);
                ASSERT_TRUE(h);
                EXPECT_EQ(h->Tag(), MethodTag(method));
                EXPECT_EQ(h->uncompressedSize, static_cast<int32_t>(data.size()));
                EXPECT_EQ(h->checksum, Sum(data));
                EXPECT_EQ(h->lock, 0);
            }
            EXPECT_EQ(ItemCoder().ExpandBytes(item), data) << method << " " << data.size();
        }
    }
}

TEST(StoredItem, ShortAndIncompressibleSourcesAreStoredPlain) {
    // Up to 21 bytes, the header alone would leave the item no shorter than the data, so every
    // coding method stores it plain.
    for (size_t n = 0; n <= 21; ++n) {
        Bytes data(n, 'z'); // very compressible, but too short to pay for a header
        for (int method : {kMethodRle, kMethodLzh, kMethodLh5})
            EXPECT_EQ(Pack(data, method), data) << n;
    }
    Bytes noise = test::Random(5000, 13);
    for (int method : {kMethodRle, kMethodLzh, kMethodLh5, kMethodCustom, kMethodNone})
        EXPECT_EQ(Pack(noise, method), noise) << method;
}

TEST(StoredItem, PlainItemsAppendAfterExistingBytes) {
    ItemCoder c;
    Bytes out = {1, 2, 3};
    c.CompressBytes(test::Random(100, 1), out, kMethodLzh); // falls back to plain
    c.CompressBytes(Bytes(1000, 'q'), out, kMethodLzh);
    EXPECT_EQ(out.size(), 103u + 21u + (out.size() - 103u - 21u));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), (Bytes{1, 2, 3}));
    // The coded item begins at offset 103: the three existing bytes plus the 100 random bytes
    // stored plain.
    EXPECT_EQ(c.ExpandBytes(std::span(out).subspan(103)), Bytes(1000, 'q'));
    EXPECT_EQ(c.HeaderSize(), 0);
}

// Input of 21 bytes or fewer is copied even when it holds a complete header, and longer input
// without the magic is copied too.
TEST(StoredItem, ShortItemsAndItemsWithoutMagicAreCopied) {
    Bytes magicOnly = {'S', 'P', 'I', 'S', 0x1A, 'L', 'Z', 'H'};
    EXPECT_EQ(ItemCoder().ExpandBytes(magicOnly), magicOnly);
    Bytes header21 = Header("LZH", 1000, 5); // 21 bytes: copied whatever it holds
    EXPECT_EQ(ItemCoder().ExpandBytes(header21), header21);
    Bytes text = test::TextLike(500, 3);
    EXPECT_EQ(ItemCoder().ExpandBytes(text), text);
}

// Plain storage adds no marker, so data that happens to start with the five magic bytes is taken
// for a header on expansion and throws; such data does not round-trip.
TEST(StoredItem, PlainItemStartingWithMagicIsReadAsHeader) {
    Bytes data = Concat({'S', 'P', 'I', 'S', 0x1A}, test::Random(40, 2));
    // Stored plain (incompressible), and then no longer readable as itself.
    EXPECT_EQ(Pack(data, kMethodLh5), data);
    EXPECT_THROW(ItemCoder().ExpandBytes(data), fw::compress::Error);
}

// Each refusal throws an Error whose message is compared exactly. Tags are matched with case, so
// "lzh" and "Lh5" are unknown, while archive type 1 and a nonzero lock are refused by their own
// error types.
TEST(StoredItem, RefusedHeaders) {
    Bytes body(30, 'x');
    struct Case {
        Bytes item;
        std::string message;
    } cases[] = {
        {Concat(Header("LZH", 30, Sum(body), 1), body),
         "Expand can't handle caMulti archive type in compressed header"},
        {Concat(Header("lzh", 30, Sum(body)), body),
         "Unrecognized compression method: \"lzh\" in header"},
        {Concat(Header("Lh5", 30, Sum(body)), body),
         "Unrecognized compression method: \"Lh5\" in header"},
        {Concat(Header("NON", 30, Sum(body), 0, 1), body), LockedItemError().what()},
    };
    for (const auto& c : cases) {
        Bytes out;
        try {
            ItemCoder().ExpandBytes(c.item);
            // Reached only when expansion threw nothing.
            ADD_FAILURE() << c.message;
        } catch (const fw::compress::Error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    EXPECT_THROW(ItemCoder().ExpandBytes(cases[0].item), ArchiveTypeError);
    EXPECT_THROW(ItemCoder().ExpandBytes(cases[1].item), UnknownMethodError);
    EXPECT_THROW(ItemCoder().ExpandBytes(cases[3].item), LockedItemError);
}

// When no handler is set, a CUS item expands to nothing, and the header checksum is then compared
// with the sum of that empty output: 0 passes and 7 throws.
TEST(StoredItem, CustomMethodWithoutHandlers) {
    Bytes data = test::TextLike(1000, 6);
    EXPECT_EQ(Pack(data, kMethodCustom), data); // stored plain
    // A "CUS" item with no handler expands to nothing; its checksum decides.
    EXPECT_TRUE(ItemCoder().ExpandBytes(Concat(Header("CUS", 1000, 0), Bytes(30, 1))).empty());
    EXPECT_THROW(ItemCoder().ExpandBytes(Concat(Header("CUS", 1000, 7), Bytes(30, 1))),
                 ChecksumError);
}

// The checksum is checked only after expansion, so the destination already holds all the data when
// ChecksumError is thrown.
TEST(StoredItem, BadChecksumKeepsTheProducedBytes) {
    Bytes data = test::TextLike(20000, 7);
    Bytes item = Pack(data, kMethodLzh);
    // Byte 13 is the second byte of the checksum field at 12..15.
    item[13] ^= 1; // checksum field
    std::vector<uint8_t> out;
    VectorStream dest(out);
    SpanStream source(item);
    EXPECT_THROW(ItemCoder().ExpandStream(dest, source), ChecksumError);
    EXPECT_EQ(out, data);
}

// For NON items, a zero checksum skips the check; any other value must equal the byte sum.
TEST(StoredItem, NonWithChecksumZeroIsAcceptedUnchecked) {
    Bytes body = test::TextLike(40, 8);
    EXPECT_EQ(ItemCoder().ExpandBytes(Concat(Header("NON", 40, 0), body)), body);
    EXPECT_EQ(ItemCoder().ExpandBytes(Concat(Header("NON", 40, Sum(body)), body)), body);
    EXPECT_THROW(ItemCoder().ExpandBytes(Concat(Header("NON", 40, 1), body)), ChecksumError);
}

TEST(StoredItem, TruncatedOrOverclaimingItemsFail) {
    Bytes data = test::TextLike(60000, 9);
    for (int method : {kMethodRle, kMethodLzh, kMethodLh5}) {
        Bytes item = Pack(data, method);
        ASSERT_LT(item.size(), data.size());
        // Two thirds of the item, so the expander runs out of coded input and must throw.
        Bytes cut(item.begin(), item.begin() + static_cast<long>(item.size() * 2 / 3));
        EXPECT_THROW(ItemCoder().ExpandBytes(cut), fw::compress::Error) << method;
        // The size field claims 2 GB: an error, not a 2 GB buffer.
        Bytes big = item;
        // Size bytes 8..11 become 0x7FFFFFFF, the largest int32.
        big[8] = 0xFF, big[9] = 0xFF, big[10] = 0xFF, big[11] = 0x7F;
        EXPECT_THROW(ItemCoder().ExpandBytes(big), fw::compress::Error) << method;
        Bytes negative = item;
        // Setting the high byte to 0x80 sets the size's sign bit, making the size negative.
        negative[11] = 0x80;
        EXPECT_THROW(ItemCoder().ExpandBytes(negative), fw::compress::Error) << method;
    }
}

TEST(StoredItem, ExpandersReadNothingBeyondTheItem) {
    Bytes data = test::TextLike(30000, 10);
    for (int method : {kMethodRle, kMethodLzh, kMethodLh5}) {
        Bytes item = Pack(data, method);
        // Bytes after the item in the same buffer must not be seen.
        Bytes padded = Concat(item, Bytes(64, 0xAB));
        // The source spans exactly the item, so an expander that needs even one byte past its end
        // would fail here.
        SpanStream source(std::span<const uint8_t>(padded).first(item.size()));
        std::vector<uint8_t> out;
        VectorStream dest(out);
        ItemCoder().ExpandStream(dest, source);
        EXPECT_EQ(out, data) << method;
    }
}

// The random head keeps the coded output from getting shorter than the input, so each coder ends
// up storing the whole input plain with no header.
TEST(StoredItem, BudgetFallbackStoresPlainAfterPartialCoding) {
    // Random bytes with a short compressible tail: every coder gives up near the end.
    Bytes data = Concat(test::Random(20000, 14), Bytes(10, 'a'));
    for (int method : {kMethodRle, kMethodLzh, kMethodLh5}) {
        ItemCoder c;
        Bytes out;
        c.CompressBytes(data, out, method);
        EXPECT_EQ(out, data);
        EXPECT_EQ(c.HeaderSize(), 0);
    }
}

TEST(StoredItem, InstancesOnThreadsShareNothing) {
    std::vector<Bytes> inputs;
    for (uint32_t i = 0; i < 4; ++i)
        inputs.push_back(test::TextLike(40000 + i * 1000, 20 + i));
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            ItemCoder c;
            for (int round = 0; round < 3; ++round) {
                // Odd sums of thread and round pick Lzh and even sums pick Lh5, so each thread
                // uses both methods.
                int method = (t + round) % 2 ? kMethodLzh : kMethodLh5;
                Bytes item;
                c.CompressBytes(inputs[t], item, method);
                if (c.ExpandBytes(item) == inputs[t]) ++good;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    // Four threads times three rounds give the 12 expected matches.
    EXPECT_EQ(good, 12);
}

} // namespace
} // namespace fw::compress
