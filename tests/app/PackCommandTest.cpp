#include "app/AppTestUtil.h"

#include <random>

#include <gtest/gtest.h>

namespace fw::test {
namespace {

std::string SampleText() {
    std::string s;
    std::mt19937 rng(5);
    const char* words[] = {"<p>", "stored ", "item ", "</p>\n", "<a href=\"x.htm\">", "link</a>"};
    while (s.size() < 40000)
        s += words[rng() % 6];
    return s;
}

TEST(PackCommand, EveryMethodRoundTrips) {
    TempDir dir;
    std::string noise(3000, '\0');
    std::mt19937 rng(6);
    for (auto& c : noise)
        c = static_cast<char>(rng());
    const std::vector<std::string> inputs = {"", "short", SampleText(), noise};
    for (const char* method : {"", "NON", "RLE", "LZH", "LH5"}) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            WriteFile(dir / "in", inputs[i]);
            std::vector<std::string> args = {"pack"};
            if (*method) args.insert(args.end(), {"--method", method});
            args.insert(args.end(), {dir / "in", dir / "item"});
            auto r = RunProgram(args, dir / "reg.db", dir.path());
            ASSERT_EQ(r.status, 0) << method << " " << r.err;
            std::string item = ReadText(dir / "item");
            EXPECT_LE(item.size(), inputs[i].size());
            if (i == 2) {
                // The sample text (no runs, so RLE stores it plain) is coded with the
                // named method's tag, LH5 by default.
                std::string tag = *method ? method : "LH5";
                if (tag == "NON" || tag == "RLE") {
                    EXPECT_EQ(item, inputs[i]);
                } else {
                    EXPECT_EQ(item.substr(0, 8), "SPIS\x1A" + tag);
                }
            }
            r = RunProgram({"unpack", dir / "item", dir / "out"}, dir / "reg.db", dir.path());
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(ReadText(dir / "out"), inputs[i]) << method << " " << i;
        }
    }
}

TEST(PackCommand, ErrorsArePrintedWithTheirMessage) {
    TempDir dir;
    WriteFile(dir / "in", SampleText());
    ASSERT_EQ(RunProgram({"pack", "--method", "LZH", dir / "in", dir / "item"}, dir / "reg.db",
                         dir.path())
                  .status,
              0);
    std::string item = ReadText(dir / "item");
    item[13] ^= 0x55; // checksum
    WriteFile(dir / "bad", item);
    auto r = RunProgram({"unpack", dir / "bad", dir / "out"}, dir / "reg.db", dir.path());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("Bad checksum during expansion -- data may be invalid"), std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));

    item = ReadText(dir / "item");
    item[5] = 'X';
    WriteFile(dir / "bad", item);
    r = RunProgram({"unpack", dir / "bad", dir / "out"}, dir / "reg.db", dir.path());
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("Unrecognized compression method: \"XZH\" in header"), std::string::npos)
        << r.err;

    r = RunProgram({"pack", "--method", "ZIP", dir / "in", dir / "item"}, dir / "reg.db",
                   dir.path());
    EXPECT_NE(r.status, 0);
    r = RunProgram({"unpack", dir / "missing", dir / "out"}, dir / "reg.db", dir.path());
    EXPECT_NE(r.status, 0);
}

} // namespace
} // namespace fw::test
