#pragma once
// Helpers of the LH5 tests: running the coder over byte vectors, a source that hands out
// its bytes a few at a time, a sink that only counts, and the reference tables.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TestData.h"
#include "compress/CoderIO.h"
#include "compress/Error.h"
#include "compress/Lh5.h"
#include "compress/Lh5BitWriter.h"
#include "compress/Lh5ExpandMemory.h"
#include "compress/StreamHeader.h"

namespace fw::compress::test {

inline Bytes Lh5Pack(const Bytes& in, size_t budget = SIZE_MAX) {
    Bytes out;
    MemorySource src(in.data(), in.size());
    VectorSink sink(out, budget);
    Lh5Compress(src, sink);
    return out;
}

inline Bytes Lh5Unpack(const Bytes& coded, uint32_t size) {
    Bytes out;
    MemorySource src(coded.data(), coded.size());
    VectorSink sink(out);
    Lh5Expand(src, sink, size);
    return out;
}

// What an expansion gave: "ok" and the bytes, or "bad" for a refusal.
using Lh5Outcome = std::pair<std::string, Bytes>;

// Expands in memory, the road of served pages.
inline Lh5Outcome ExpandInMemory(const Bytes& coded, uint32_t size) {
    Bytes out(size);
    try {
        Lh5ExpandInto(coded, out.data(), size);
        return {"ok", out};
    } catch (const DecodeError&) {
        return {"bad", {}};
    }
}

// Hands out at most `chunk` bytes per read, so that every refill path is taken.
class TrickleSource final : public ByteSource {
public:
    TrickleSource(const Bytes& data, size_t chunk) : data_(data), chunk_(chunk) {}
    size_t Read(uint8_t* dst, size_t max) override {
        size_t n = std::min({max, chunk_, data_.size() - pos_});
        std::copy(data_.begin() + pos_, data_.begin() + pos_ + n, dst);
        pos_ += n;
        return n;
    }

private:
    const Bytes& data_;
    size_t chunk_;
    size_t pos_ = 0;
};

// Counts what it is given, keeping only a checksum, for large or runaway outputs.
class CountingSink final : public ByteSink {
public:
    void Write(const uint8_t* src, size_t n) override {
        for (size_t i = 0; i < n; ++i)
            crc = Step(crc, src[i]);
        count += n;
    }
    static uint16_t Step(uint16_t crc, uint8_t b) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
        return crc;
    }
    uint64_t count = 0;
    uint16_t crc = 0; // CRC-16 as LHA keeps it: polynomial 0xA001 reflected, initial 0
};

// A raw lh5 stream of `size` spaces made of blocks whose codes take no bits: each block
// (52 bits) stands for 65535 matches of 256 bytes at distance 1, about 16 MiB. What a
// coder would take long to write, made at once.
inline Bytes SpacesWithoutBits(uint64_t size) {
    Bytes out;
    VectorSink sink(out);
    lh5::BitWriter bits(sink);
    uint64_t symbols = (size + 255) / 256;
    while (symbols > 0) {
        const auto count = static_cast<uint32_t>(std::min<uint64_t>(symbols, 65535));
        symbols -= count;
        bits.Put(16, count);
        bits.Put(5, 0), bits.Put(5, 0);   // code-length code: one symbol
        bits.Put(9, 0), bits.Put(9, 509); // every symbol a 256-byte match
        bits.Put(4, 0), bits.Put(4, 0);   // at distance 1
    }
    bits.Put(7, 0); // the last bits reach a byte
    bits.Finish();
    return out;
}

// A stored item: the header with `tag`, `size` and `checksum`, then `coded`.
inline Bytes StoredItem(const char* tag, int32_t size, uint32_t checksum, const Bytes& coded) {
    StreamHeader h;
    std::copy(tag, tag + 3, h.CompressID.begin());
    h.uncompressedSize = size;
    h.checksum = static_cast<int32_t>(checksum);
    const auto head = h.Encode();
    Bytes item(head.size() + coded.size());
    std::copy(head.begin(), head.end(), item.begin());
    std::copy(coded.begin(), coded.end(), item.begin() + std::ptrdiff_t(head.size()));
    return item;
}

// With FW_FUZZ_SEEDS naming a folder, a damaged or unusual item a test makes is also kept
// there as a seed of the fuzz target of large claims (fuzz/expand_large_fuzz.cpp): one byte
// of options (pieces of 7 bytes, checksum fixed up), then the item.
inline void KeepAsFuzzSeed(const std::string& name, const Bytes& item) {
    const char* folder = std::getenv("FW_FUZZ_SEEDS");
    if (!folder || !*folder) return;
    std::string file = name;
    for (char& c : file)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    std::ofstream out(std::string(folder) + "/" + file + ".item", std::ios::binary);
    const char options = char(0x80 | 6);
    out.write(&options, 1);
    out.write(reinterpret_cast<const char*>(item.data()), std::streamsize(item.size()));
}

// Rows of a tab-separated manifest with a header line, as name -> column values.
struct TsvRow {
    std::vector<std::string> cells;
    const std::string& operator[](size_t i) const {
        static const std::string empty;
        return i < cells.size() ? cells[i] : empty;
    }
};

inline std::vector<TsvRow> ReadTsv(const std::filesystem::path& path) {
    std::ifstream f(path);
    std::vector<TsvRow> rows;
    std::string line;
    std::getline(f, line); // header
    while (std::getline(f, line)) {
        if (line.empty()) continue;
        TsvRow row;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t'))
            row.cells.push_back(cell);
        if (line.back() == '\t') row.cells.emplace_back();
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace fw::compress::test
