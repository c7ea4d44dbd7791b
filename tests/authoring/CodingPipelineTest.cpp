#include "authoring/CodingPipeline.h"
#include "AuthoringTestUtil.h"

#include <gtest/gtest.h>

namespace fw::authoring {
namespace {

using fw::test::SampleText;
using fw::test::TempDir;
using fw::test::WriteFile;

// A large page first, then many small files: the workers code far ahead of the writer
// while one of them is busy with the large page.
std::vector<SourceFile> MixedSite(const std::string& root) {
    std::vector<SourceFile> files;
    auto add = [&](const std::string& name, const std::string& data) {
        WriteFile(root + "/" + name, data);
        files.push_back({root + "/" + name, root + "/" + name, data.size(), {}, {}});
    };
    add("big.htm", "<title>Big</title>" + SampleText(400000, 3));
    for (int i = 0; i < 40; ++i)
        add("p" + std::to_string(i) + (i % 3 ? ".htm" : ".gif"),
            "<title>" + std::to_string(i) + "</title>" + SampleText(500 + 37 * i, i));
    add("last.css", SampleText(90000, 9));
    return files;
}

TEST(CodingPipeline, HandsOverEveryFileInWalkOrderWhateverTheThreads) {
    TempDir dir;
    const auto files = MixedSite(dir / "site");
    for (unsigned threads : {0u, 1u, 2u, 5u}) {
        CodingPipeline pipeline(files, false, threads);
        for (size_t i = 0; i < files.size(); ++i) {
            const CodedFile expected = CodeSourceFile(files[i].Path, false);
            const std::optional<CodedFile> taken = pipeline.Take(i);
            ASSERT_TRUE(taken);
            const CodedFile& coded = *taken;
            EXPECT_EQ(coded.Stored, expected.Stored) << threads << " " << files[i].Path;
            EXPECT_EQ(coded.Title, expected.Title) << threads << " " << files[i].Path;
            EXPECT_EQ(coded.Uncompressed, expected.Uncompressed) << files[i].Path;
            EXPECT_EQ(coded.SourceSize, files[i].Size);
        }
    }
}

// Files above the limit are left to the writer, the others still come in order, and the
// window ahead of the writer does not count the writer's own.
TEST(CodingPipeline, LeavesFilesAboveTheLimitToTheWriter) {
    TempDir dir;
    auto files = MixedSite(dir / "site");
    const size_t last = files.size() - 1; // last.css, 90000 bytes
    for (unsigned threads : {0u, 1u, 2u}) {
        CodingPipeline pipeline(files, false, threads, 80000);
        for (size_t i = 0; i < files.size(); ++i) {
            const auto coded = pipeline.Take(i);
            EXPECT_EQ(coded.has_value(), i != 0 && i != last) << threads << " " << i;
            if (coded) {
                EXPECT_EQ(coded->Stored, CodeSourceFile(files[i].Path, false).Stored);
            }
        }
    }
}

TEST(CodingPipeline, AnUnreadableFileFailsWhenItsTurnComes) {
    TempDir dir;
    auto files = MixedSite(dir / "site");
    files[5].Path = dir / "site/missing.htm";
    for (unsigned threads : {0u, 2u}) {
        CodingPipeline pipeline(files, false, threads);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_NO_THROW(pipeline.Take(i)) << threads;
        EXPECT_THROW(pipeline.Take(5), std::runtime_error) << threads;
    }
}

TEST(CodingPipeline, StoppingEarlyDropsTheFilesCodedAhead) {
    TempDir dir;
    const auto files = MixedSite(dir / "site");
    CodingPipeline pipeline(files, false, 2);
    EXPECT_FALSE(pipeline.Take(0)->Stored.empty());
    // The destructor ends the workers without the rest being taken.
}

} // namespace
} // namespace fw::authoring
