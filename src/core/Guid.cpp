#include "core/Guid.h"

#include "core/ByteReader.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <sys/random.h>
#include <unistd.h>

namespace fw {

Guid NewGuid() {
    Guid g{};
    std::size_t got = 0;
    while (got < g.size()) {
        const ssize_t n = getrandom(g.data() + got, g.size() - got, 0);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got < g.size()) {
        std::seed_seq seed{
            static_cast<std::uint64_t>(
                std::chrono::high_resolution_clock::now().time_since_epoch().count()),
            static_cast<std::uint64_t>(getpid()), reinterpret_cast<std::uintptr_t>(&g)};
        std::mt19937_64 random(seed);
        for (auto& b : g)
            b = static_cast<std::uint8_t>(random());
    }
    g[7] = static_cast<std::uint8_t>((g[7] & 0x0F) | 0x40); // version 4: high nibble of Data3
    g[8] = static_cast<std::uint8_t>((g[8] & 0x3F) | 0x80); // RFC 4122 variant
    return g;
}

std::string GuidToString(std::span<const std::uint8_t, 16> id) {
    // The in-memory layout: a u32 and two u16, little-endian, then eight bytes.
    ByteReader in(std::span<const std::uint8_t>(id), "identifier");
    const unsigned data1 = in.ReadU32("Data1");
    const unsigned data2 = in.ReadU16("Data2");
    const unsigned data3 = in.ReadU16("Data3");
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1,
                  data2, data3, id[8], id[9], id[10], id[11], id[12], id[13], id[14], id[15]);
    return text;
}

} // namespace fw
