#include "content/ExpandedCache.h"

#include <gtest/gtest.h>

using fw::content::ExpandedCache;

namespace {
ExpandedCache::Bytes Of(size_t n) {
    return std::make_shared<const std::vector<uint8_t>>(n, 7);
}
} // namespace

TEST(ExpandedCache, LeastRecentlyUsedGoesFirstWithinTheBudget) {
    ExpandedCache cache(100, 60);
    cache.Put(1, Of(40));
    cache.Put(2, Of(40));
    ASSERT_TRUE(cache.Find(1)); // 1 is now the most recent
    cache.Put(3, Of(40));       // 120 > 100: the least recent (2) goes
    EXPECT_TRUE(cache.Find(1));
    EXPECT_FALSE(cache.Find(2));
    EXPECT_TRUE(cache.Find(3));
    EXPECT_EQ(cache.BytesHeld(), 80u);

    cache.Put(4, Of(61)); // larger than a kept file may be
    EXPECT_FALSE(cache.Find(4));
    EXPECT_EQ(cache.Hits(), 3u);
    EXPECT_EQ(cache.Misses(), 2u);
}
