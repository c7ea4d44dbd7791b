#include "reader/NetworkConsent.h"

#include "common/TempDir.h"
#include "core/RegistryKeys.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

using namespace fw;
using namespace fw::reader;
using Hosts = std::vector<std::string>;

namespace {

std::string NetworkKey(std::uint8_t idByte) {
    std::array<std::uint8_t, 16> id{};
    id.fill(idByte);
    return BuildEBookKeys(id).networkKey;
}

// Kept per eBook: each answer loads back, "ask again" removes it, and another eBook's answer
// is its own. A value that is no boolean is no answer.
TEST(NetworkAnswerStore, KeptPerEBookAndBadValuesAreNoAnswer) {
    test::TempDir dir;
    Registry registry(dir / "registry.db");
    const std::string mine = NetworkKey(1), other = NetworkKey(2);
    EXPECT_EQ(LoadNetworkAnswer(registry, mine, "Allowed"), NetworkAnswer::Unasked);
    for (NetworkAnswer answer :
         {NetworkAnswer::Allowed, NetworkAnswer::Blocked, NetworkAnswer::Unasked}) {
        SaveNetworkAnswer(registry, mine, "Allowed", answer);
        EXPECT_EQ(LoadNetworkAnswer(registry, mine, "Allowed"), answer) << int(answer);
        EXPECT_EQ(LoadNetworkAnswer(registry, other, "Allowed"), NetworkAnswer::Unasked);
    }
    EXPECT_FALSE(registry.ValueExists(mine, "Allowed"));
    // Preview pages: one value per page path, in one key.
    SaveNetworkAnswer(registry, kPreviewNetworkKey, "/home/a/site/index.htm",
                      NetworkAnswer::Allowed);
    EXPECT_EQ(LoadNetworkAnswer(registry, kPreviewNetworkKey, "/home/a/site/index.htm"),
              NetworkAnswer::Allowed);
    EXPECT_EQ(LoadNetworkAnswer(registry, kPreviewNetworkKey, "/home/a/site/other.htm"),
              NetworkAnswer::Unasked);

    registry.WriteString(mine, "Allowed", "1");
    EXPECT_EQ(LoadNetworkAnswer(registry, mine, "Allowed"), NetworkAnswer::Unasked);
    registry.WriteInteger(mine, "Allowed", 1);
    EXPECT_EQ(LoadNetworkAnswer(registry, mine, "Allowed"), NetworkAnswer::Unasked);
}

// Refused until allowed; asked once per scope, on the first request only; a new scope or
// "ask again" asks again.
TEST(NetworkConsent, RefusedUntilAllowedAndAskedOnce) {
    NetworkConsent consent;
    const NetworkConsent::Decision first = consent.Request("example.org");
    EXPECT_FALSE(first.allowed);
    EXPECT_TRUE(first.ask);
    for (const char* host : {"example.org", "cdn.example.org", "127.0.0.1"}) {
        const NetworkConsent::Decision later = consent.Request(host);
        EXPECT_FALSE(later.allowed) << host;
        EXPECT_FALSE(later.ask) << host;
    }
    EXPECT_EQ(consent.Hosts(), (Hosts{"example.org", "cdn.example.org", "127.0.0.1"}));

    consent.SetAnswer(NetworkAnswer::Blocked);
    EXPECT_FALSE(consent.Request("example.org").allowed);
    EXPECT_FALSE(consent.Request("example.org").ask);
    consent.SetAnswer(NetworkAnswer::Allowed);
    EXPECT_TRUE(consent.Request("example.org").allowed);
    consent.SetAnswer(NetworkAnswer::Unasked);
    EXPECT_TRUE(consent.Request("example.org").ask);
    EXPECT_FALSE(consent.Request("example.org").ask);

    // Another eBook: its own answer, its own hosts, asked again.
    consent.Begin(NetworkAnswer::Unasked);
    EXPECT_TRUE(consent.Hosts().empty());
    EXPECT_TRUE(consent.Request("other.example").ask);
    consent.Begin(NetworkAnswer::Allowed);
    const NetworkConsent::Decision allowed = consent.Request("other.example");
    EXPECT_TRUE(allowed.allowed);
    EXPECT_FALSE(allowed.ask);
    consent.Begin(NetworkAnswer::Blocked);
    EXPECT_FALSE(consent.Request("other.example").ask);
}

// Hosts are bounded in number and length, whatever a page tries; requests from many threads
// ask exactly once.
TEST(NetworkConsent, BoundedAndAskedOnceFromManyThreads) {
    NetworkConsent consent;
    std::atomic<int> asks = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i)
                if (consent.Request("h" + std::to_string(t * 1000 + i) + ".example").ask) ++asks;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(asks, 1);
    EXPECT_EQ(consent.Hosts().size(), NetworkConsent::kHostsKept);

    consent.Begin(NetworkAnswer::Unasked);
    consent.Request(std::string(1000, 'a'));
    ASSERT_EQ(consent.Hosts().size(), 1u);
    EXPECT_EQ(consent.Hosts()[0].size(), NetworkConsent::kLongestHost);
}

} // namespace
