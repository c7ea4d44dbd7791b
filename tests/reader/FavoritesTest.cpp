#include "reader/Favorites.h"

#include "common/TempDir.h"
#include "core/RegistryKeys.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <thread>

using namespace fw;
using namespace fw::reader;
using Names = std::vector<std::string>;

namespace {

std::string FavoritesKey(std::uint8_t idByte) {
    std::array<std::uint8_t, 16> id{};
    id.fill(idByte);
    return BuildEBookKeys(id).favoritesKey;
}

class FavoritesTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string file = dir / "registry.db";
};

} // namespace

TEST_F(FavoritesTest, AddReplaceListRemoveAndDeleteAll) {
    Registry registry(file);
    Favorites favorites(registry, FavoritesKey(1));
    ASSERT_TRUE(favorites.Available());
    EXPECT_TRUE(favorites.Add("C", "fv32pp:/site/c.htm"));
    EXPECT_TRUE(favorites.Add("A", "fv32pp:/site/a.htm?x=1#top"));
    EXPECT_TRUE(favorites.Add("B", "https://example.org/b"));
    // The same page added twice, or another page of the same name: one favorite.
    EXPECT_TRUE(favorites.Add("C", "fv32pp:/site/c2.htm"));
    EXPECT_EQ(favorites.MenuNames(), (Names{"C", "A", "B"}));
    EXPECT_EQ(favorites.TreeNames(), (Names{"A", "B", "C"}));

    // Stored without the scheme prefix; an outside page whole.
    EXPECT_EQ(registry.ReadString(FavoritesKey(1), "A"), "/site/a.htm?x=1#top");
    EXPECT_EQ(favorites.Open("c")->target, "/site/c2.htm");
    EXPECT_EQ(favorites.Open("A")->kind, Reopen::Kind::Page);
    EXPECT_EQ(favorites.Open("B")->kind, Reopen::Kind::Web);
    EXPECT_EQ(favorites.Open("B")->target, "https://example.org/b");
    EXPECT_FALSE(favorites.Open("none"));

    EXPECT_TRUE(favorites.Contains("a"));
    EXPECT_TRUE(favorites.Remove("A"));
    EXPECT_FALSE(favorites.Remove("A"));
    EXPECT_FALSE(favorites.Contains("A"));
    EXPECT_FALSE(favorites.Add("", "fv32pp:/site/x.htm"));

    favorites.DeleteAll();
    EXPECT_TRUE(favorites.MenuNames().empty());
    EXPECT_TRUE(favorites.TreeNames().empty());
    EXPECT_FALSE(favorites.Remove("B"));
}

TEST_F(FavoritesTest, SurviveARestartAndStaySeparatePerEBook) {
    {
        Registry registry(file);
        Favorites one(registry, FavoritesKey(1));
        Favorites two(registry, FavoritesKey(2));
        one.Add("Intro", "fv32pp:/book1/intro.htm");
        two.Add("Index", "fv32pp:/book2/index.htm");
    }
    Registry again(file);
    EXPECT_EQ(Favorites(again, FavoritesKey(1)).MenuNames(), Names{"Intro"});
    EXPECT_EQ(Favorites(again, FavoritesKey(2)).MenuNames(), Names{"Index"});
    Favorites(again, FavoritesKey(1)).DeleteAll();
    EXPECT_EQ(Favorites(again, FavoritesKey(2)).MenuNames(), Names{"Index"});
}

TEST_F(FavoritesTest, TwoWindowsAddingAtOnceLoseNone) {
    constexpr int kEach = 60;
    Registry first(file), second(file); // two windows: two connections
    const auto add = [](Registry& registry, const std::string& prefix) {
        Favorites favorites(registry, FavoritesKey(7));
        for (int i = 0; i < kEach; ++i)
            favorites.Add(prefix + std::to_string(i), "fv32pp:/site/" + std::to_string(i));
    };
    std::thread a(add, std::ref(first), "first ");
    std::thread b(add, std::ref(second), "second ");
    a.join();
    b.join();
    Registry reader(file);
    EXPECT_EQ(Favorites(reader, FavoritesKey(7)).MenuNames().size(), 2u * kEach);
}

TEST_F(FavoritesTest, WithoutAnEBookThereAreNone) {
    Registry registry(file);
    Favorites favorites(registry, "");
    EXPECT_FALSE(favorites.Available());
    EXPECT_FALSE(favorites.Add("A", "fv32pp:/site/a.htm"));
    EXPECT_TRUE(favorites.MenuNames().empty());
    EXPECT_FALSE(favorites.Open("A"));
    EXPECT_TRUE(registry.SubKeyNames("").empty());
}

TEST_F(FavoritesTest, AStoreThatCannotBeReadIsAnErrorNotAnEmptyList) {
    { std::ofstream(file) << std::string(4096, 'x'); }
    Registry registry(file);
    Favorites favorites(registry, FavoritesKey(1));
    try {
        favorites.MenuNames();
        FAIL() << "a damaged store read as no favorites";
    } catch (const RegistryError& e) {
        EXPECT_EQ(e.fault(), RegistryError::Fault::Damaged);
        EXPECT_EQ(e.file(), file);
    }
    EXPECT_THROW(favorites.Add("A", "fv32pp:/a.htm"), RegistryError);
}
