#pragma once
// Inputs shared by the compression tests: generated text-like and random bytes, and the
// reference files of other coders.

#include "compress/CoderIO.h"
#include "compress/ItemCoder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace fw::compress::test {

using Bytes = std::vector<uint8_t>;

// Runs a coder, `coder(source, sink)`, over bytes in memory and returns what it wrote.
template <typename Coder> Bytes RunCoder(const Bytes& input, Coder coder) {
    Bytes out;
    MemorySource in(input.data(), input.size());
    VectorSink sink(out);
    coder(in, sink);
    return out;
}

// `data` written as one stored item with `method` (or plain, when coding does not pay).
inline Bytes Pack(const Bytes& data, int method) {
    Bytes out;
    ItemCoder().CompressBytes(data, out, method);
    return out;
}

inline Bytes Random(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<uint8_t>(rng());
    return out;
}

// Words from a small vocabulary with markup around them: compressible like HTML.
inline Bytes TextLike(size_t n, uint32_t seed) {
    static const char* words[] = {"<p>",     "</p>",    "the ",       "stored ",
                                  "item ",   "header ", "<a href=\"", "\">",
                                  "</a>",    "\n",      "  ",         "compress ",
                                  "window ", "match ",  "tree ",      "<div class=\"x\">",
                                  "</div>"};
    std::mt19937 rng(seed);
    Bytes out;
    while (out.size() < n) {
        const char* w = words[rng() % std::size(words)];
        out.insert(out.end(), w, w + std::char_traits<char>::length(w));
        if (rng() % 7 == 0) out.push_back(static_cast<uint8_t>(rng()));
    }
    out.resize(n);
    return out;
}

inline Bytes Bytes_(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The bytes of a test data file; a file that cannot be read stops the test with its name
// (an empty set of inputs must never pass, or divide by zero).
inline Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read test data " + path.string());
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The reference data made by other programs, kept in the repository (tests/data/README.md
// says where each set comes from).
inline std::filesystem::path InteropDir() {
    return std::filesystem::path(FW_SOURCE_DIR) / "tests" / "data";
}

} // namespace fw::compress::test
