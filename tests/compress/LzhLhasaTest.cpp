// The LZH coder's streams decode with an independent -lh1- decoder: each stream is
// wrapped in a minimal LHA level-0 archive and extracted with lhasa, when it is installed.
#include "TestData.h"
#include "compress/Lzh.h"

#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>

namespace fw::compress {
namespace {

using test::Bytes;

// Bitwise CRC-16 over the reflected polynomial 0xA001, starting from 0; it goes into the header so
// that lhasa checks the extracted bytes against it.
uint16_t Crc16(const Bytes& data) {
    uint16_t crc = 0;
    for (uint8_t b : data) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

// Appends the low n bytes of v, least significant first: v = 0x1234 and n = 2 give 0x34, 0x12.
void PutLe(Bytes& out, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A level-0 archive with one member "data.bin" coded -lh1-.
Bytes Archive(const Bytes& coded, const Bytes& original) {
    const std::string name = "data.bin";
    Bytes h = {0, 0, '-', 'l', 'h', '1', '-'};
    PutLe(h, static_cast<uint32_t>(coded.size()), 4);
    PutLe(h, static_cast<uint32_t>(original.size()), 4);
    PutLe(h, 0x5A210000, 4); // a DOS date and time
    h.push_back(0x20);       // attribute
    h.push_back(0);          // header level
    h.push_back(static_cast<uint8_t>(name.size()));
    h.insert(h.end(), name.begin(), name.end());
    PutLe(h, Crc16(original), 2);
    // The first byte holds the header length less these two bytes and the second their byte sum
    // mod 256 from index 2 on, so both are filled only once the name and CRC are in.
    h[0] = static_cast<uint8_t>(h.size() - 2);
    uint8_t sum = 0;
    for (size_t i = 2; i < h.size(); ++i)
        sum = static_cast<uint8_t>(sum + h[i]);
    h[1] = sum;
    h.insert(h.end(), coded.begin(), coded.end());
    // A zero where the next header's length would start ends the archive.
    h.push_back(0);
    return h;
}

TEST(LzhLhasa, StreamsDecodeWithAnIndependentLh1Decoder) {
    // Skips the test rather than failing it when the shell finds no lhasa.
    if (std::system("command -v lhasa >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "lhasa is not installed";
    // One folder per process id, so runs in parallel do not share a.lzh.
    auto dir = std::filesystem::temp_directory_path() / ("fw-lh1-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Bytes huffDeep = test::ReadFile(test::InteropDir() / "lzh" / "huffdepth17.in");
    std::vector<Bytes> inputs = {test::Bytes_("x"), test::TextLike(120000, 31),
                                 test::Random(9000, 32), Bytes(50000, ' '), huffDeep};
    for (size_t i = 0; i < inputs.size(); ++i) {
        const Bytes& data = inputs[i];
        if (data.empty()) continue;
        Bytes coded;
        MemorySource in(data.data(), data.size());
        VectorSink sink(coded);
        LzhCompress(in, sink);
        Bytes archive = Archive(coded, data);
        auto path = dir / "a.lzh";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(archive.data()),
                   static_cast<std::streamsize>(archive.size()));
        // Drops the last input's output, so a failed extraction cannot be compared against a stale
        // file.
        std::filesystem::remove(dir / "data.bin");
        // Extracts inside the folder, where the member name puts data.bin.
        std::string cmd = "cd '" + dir.string() + "' && lhasa xqf a.lzh >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << "input " << i;
        EXPECT_EQ(test::ReadFile(dir / "data.bin"), data) << "input " << i;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace fw::compress
