#pragma once
// Small helpers for the authoring tests: a private temporary folder, files written and
// read whole, sample contents.

#include "common/TempDir.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fw::test {

// Text that codes well, `n` bytes of it.
inline std::string SampleText(size_t n, unsigned seed = 1) {
    static const char* words[] = {"folio ",    "weaver ",  "page ",  "<b>book</b> ",
                                  "catalog\n", "chapter ", "index ", "search "};
    std::string text;
    unsigned x = seed;
    while (text.size() < n) {
        x = x * 1103515245u + 12345u;
        text += words[(x >> 16) % 8];
    }
    text.resize(n);
    return text;
}

// Bytes that do not code well.
inline std::string NoiseBytes(size_t n, unsigned seed = 7) {
    std::string bytes(n, '\0');
    unsigned x = seed;
    for (auto& b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = char(x >> 24);
    }
    return bytes;
}

} // namespace fw::test
