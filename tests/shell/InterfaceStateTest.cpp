// The interface state on a Registry of its own, without a window; the window's settings
// values on a store that cannot be read.
#include "ShellTestSupport.h"

#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "shell/model/BrowserOptions.h"
#include "shell/model/InterfaceState.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace fw::shell::test {
namespace {

constexpr char kKey[] = "\\Software\\Corvane\\Fv98\\Presentation\\{test}\\Interface";

std::string NewStoreFile() {
    return test::NewStoreFile("interface");
}

TEST(InterfaceState, ASavedStateLoadsBackAndAbsentFieldsAreNotWritten) {
    Registry registry(NewStoreFile());
    // No key yet: nothing is known.
    EXPECT_EQ(InterfaceState::Load(registry, kKey), InterfaceState{});

    InterfaceState saved{.textLabels = false, .texture = true, .toolbar = false, .statusBar = true};
    saved.Save(registry, kKey);
    EXPECT_EQ(InterfaceState::Load(registry, kKey), saved);
    // No font level was chosen, so none is stored; the values keep the window's order.
    EXPECT_EQ(registry.ValueNames(kKey),
              (std::vector<std::string>{"TextLabels", "Texture", "Toolbar", "StatusBar"}));

    saved.fontSize = 3;
    saved.Save(registry, kKey);
    EXPECT_EQ(InterfaceState::Load(registry, kKey).fontSize, 3);
    EXPECT_EQ(registry.ReadInteger(kKey, "FontSize"), 3);

    // Saving nothing writes nothing (not even the key).
    InterfaceState{}.Save(registry, "\\Other");
    EXPECT_FALSE(registry.KeyExists("\\Other"));
}

TEST(InterfaceState, OnlyTheValuesTheKeyHoldsAreLoaded) {
    Registry registry(NewStoreFile());
    registry.WriteBool(kKey, "Toolbar", false);
    registry.WriteInteger(kKey, "statusbar", 0); // names are found whatever their case
    const InterfaceState loaded = InterfaceState::Load(registry, kKey);
    EXPECT_EQ(loaded.toolbar, false);
    EXPECT_EQ(loaded.statusBar, false);
    EXPECT_FALSE(loaded.textLabels);
    EXPECT_FALSE(loaded.texture);
    EXPECT_FALSE(loaded.fontSize);
}

TEST(InterfaceState, AFontLevelOutsideTheFiveLevelsIsNone) {
    Registry registry(NewStoreFile());
    for (int64_t stored : {-1, 5, 1000}) {
        registry.WriteInteger(kKey, "FontSize", stored);
        EXPECT_FALSE(InterfaceState::Load(registry, kKey).fontSize) << stored;
    }
    for (int level : {0, 4}) {
        registry.WriteInteger(kKey, "FontSize", level);
        EXPECT_EQ(InterfaceState::Load(registry, kKey).fontSize, level);
    }
}

// A store that cannot be read is an error for the caller (the window tells it once), not
// the defaults or an empty state: loading names the store, saving fails too. The same for
// each of the window's settings values.
template <class Value> class DamagedStoreTest : public ::testing::Test {};

struct DamagedStoreNames {
    template <class Value> static std::string GetName(int) {
        return std::is_same_v<Value, BrowserOptions> ? "BrowserOptions" : "InterfaceState";
    }
};
using SettingsValues = ::testing::Types<BrowserOptions, InterfaceState>;
TYPED_TEST_SUITE(DamagedStoreTest, SettingsValues, DamagedStoreNames);

TYPED_TEST(DamagedStoreTest, LoadAndSaveAreErrorsNamingTheStore) {
    const std::string key = std::is_same_v<TypeParam, BrowserOptions>
                                ? std::string(kBrowserOptionsKey)
                                : std::string(kKey);
    const std::string file = NewStoreFile();
    WriteJunkStore(file);
    Registry registry(file);
    try {
        TypeParam::Load(registry, key);
        FAIL() << "no error";
    } catch (const RegistryError& error) {
        EXPECT_EQ(error.fault(), RegistryError::Fault::Damaged);
        EXPECT_EQ(error.file(), file);
    }
    TypeParam changed{};
    if constexpr (std::is_same_v<TypeParam, InterfaceState>) changed.toolbar = true;
    EXPECT_THROW(changed.Save(registry, key), RegistryError);
}

} // namespace
} // namespace fw::shell::test
