// The window's settings values (the browser's options, the interface state) on a Registry of
// their own, without a window: what is saved loads back, a stored value that cannot be used
// loads as what the value says for it, and a store that cannot be read is an error.
#include "ShellTestSupport.h"

#include "core/Registry.h"
#include "core/RegistryKeys.h"
#include "shell/model/BrowserOptions.h"
#include "shell/model/InterfaceState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fw::shell::test {
namespace {

constexpr char kInterfaceKey[] = "\\Software\\Corvane\\Fv98\\Presentation\\{test}\\Interface";

// A stored value and what the settings value loads as with it.
template <class Value> struct StoredCase {
    const char* what;
    std::function<void(Registry&, const std::string& key)> write;
    Value loadsAs;
};

template <class Value> struct SettingsValue;

template <> struct SettingsValue<BrowserOptions> {
    static constexpr char kName[] = "BrowserOptions";
    static std::string Key() { return std::string(kBrowserOptionsKey); }
    static BrowserOptions Saved() {
        return {.showPictures = false,
                .runScripts = false,
                .smoothScrolling = true,
                .standardFont = "Noto Serif",
                .fixedFont = "Noto Mono",
                .minimumFontSize = 24};
    }
    static BrowserOptions Changed() { return {.showPictures = false}; }
    // A value out of range, of another type or unusable is the default, never applied raw;
    // the other values still load. The edges of the range hold.
    static std::vector<StoredCase<BrowserOptions>> Cases() {
        using R = Registry&;
        using K = const std::string&;
        const BrowserOptions other{.smoothScrolling = true};
        BrowserOptions largest = other;
        largest.minimumFontSize = BrowserOptions::kLargestMinimumFontSize;
        return {
            {"size 500", [](R r, K k) { r.WriteInteger(k, "MinimumFontSize", 500); }, other},
            {"size -1", [](R r, K k) { r.WriteInteger(k, "MinimumFontSize", -1); }, other},
            {"size as text", [](R r, K k) { r.WriteString(k, "MinimumFontSize", "12"); }, other},
            {"flag as text", [](R r, K k) { r.WriteString(k, "ShowPictures", "0"); }, other},
            {"flag as bytes", [](R r, K k) { r.WriteBinary(k, "RunScripts", {}); }, other},
            {"family as number", [](R r, K k) { r.WriteInteger(k, "StandardFont", 3); }, other},
            {"family too long",
             [](R r, K k) { r.WriteString(k, "StandardFont", std::string(101, 'a')); }, other},
            {"family with a line end", [](R r, K k) { r.WriteString(k, "FixedFont", "A\nB"); },
             other},
            {"largest size",
             [](R r, K k) {
                 r.WriteInteger(k, "MinimumFontSize", BrowserOptions::kLargestMinimumFontSize);
             },
             largest},
        };
    }
    // Written beside each case: a good value that still loads.
    static void WriteOther(Registry& registry, const std::string& key) {
        registry.WriteBool(key, "SmoothScrolling", true);
    }
};

template <> struct SettingsValue<InterfaceState> {
    static constexpr char kName[] = "InterfaceState";
    static std::string Key() { return kInterfaceKey; }
    static InterfaceState Saved() {
        return {.textLabels = false, .texture = true, .toolbar = false, .statusBar = true};
    }
    static InterfaceState Changed() { return {.toolbar = true}; }
    // A font level outside the five levels is none; the other values still load.
    static std::vector<StoredCase<InterfaceState>> Cases() {
        using R = Registry&;
        using K = const std::string&;
        const InterfaceState other{.toolbar = false};
        InterfaceState smallest = other, largest = other;
        smallest.fontSize = 0;
        largest.fontSize = 4;
        return {
            {"level -1", [](R r, K k) { r.WriteInteger(k, "FontSize", -1); }, other},
            {"level 5", [](R r, K k) { r.WriteInteger(k, "FontSize", 5); }, other},
            {"level 1000", [](R r, K k) { r.WriteInteger(k, "FontSize", 1000); }, other},
            {"level 0", [](R r, K k) { r.WriteInteger(k, "FontSize", 0); }, smallest},
            {"level 4", [](R r, K k) { r.WriteInteger(k, "FontSize", 4); }, largest},
        };
    }
    static void WriteOther(Registry& registry, const std::string& key) {
        registry.WriteBool(key, "Toolbar", false);
    }
};

template <class Value> class SettingsValueTest : public ::testing::Test {};

struct SettingsValueNames {
    template <class Value> static std::string GetName(int) { return SettingsValue<Value>::kName; }
};
using SettingsValues = ::testing::Types<BrowserOptions, InterfaceState>;
TYPED_TEST_SUITE(SettingsValueTest, SettingsValues, SettingsValueNames);

TYPED_TEST(SettingsValueTest, ASavedValueLoadsBack) {
    using Traits = SettingsValue<TypeParam>;
    Registry registry(NewStoreFile(Traits::kName));
    // No key yet: the defaults.
    EXPECT_EQ(TypeParam::Load(registry, Traits::Key()), TypeParam{});
    const TypeParam saved = Traits::Saved();
    saved.Save(registry, Traits::Key());
    EXPECT_EQ(TypeParam::Load(registry, Traits::Key()), saved);
}

TYPED_TEST(SettingsValueTest, AStoredValueLoadsAsItsCaseSays) {
    using Traits = SettingsValue<TypeParam>;
    for (const StoredCase<TypeParam>& c : Traits::Cases()) {
        Registry registry(NewStoreFile(Traits::kName));
        Traits::WriteOther(registry, Traits::Key());
        c.write(registry, Traits::Key());
        EXPECT_EQ(TypeParam::Load(registry, Traits::Key()), c.loadsAs) << c.what;
    }
}

// A store that cannot be read is an error for the caller (the window tells it once), not
// the defaults or an empty state: loading names the store, saving fails too.
TYPED_TEST(SettingsValueTest, ADamagedStoreIsAnError) {
    using Traits = SettingsValue<TypeParam>;
    const std::string file = NewStoreFile(Traits::kName);
    WriteJunkStore(file);
    Registry registry(file);
    try {
        TypeParam::Load(registry, Traits::Key());
        FAIL() << "no error";
    } catch (const RegistryError& error) {
        EXPECT_EQ(error.fault(), RegistryError::Fault::Damaged);
        EXPECT_EQ(error.file(), file);
    }
    EXPECT_THROW(Traits::Changed().Save(registry, Traits::Key()), RegistryError);
}

// Saving the defaults stores them: the options load as the defaults again (an empty family
// is the engine's).
TEST(BrowserOptionsValue, SavedDefaultsLoadBack) {
    Registry registry(NewStoreFile("browser-options"));
    SettingsValue<BrowserOptions>::Saved().Save(registry, kBrowserOptionsKey);
    BrowserOptions{}.Save(registry, kBrowserOptionsKey);
    EXPECT_EQ(BrowserOptions::Load(registry, kBrowserOptionsKey), BrowserOptions{});
}

TEST(InterfaceState, AbsentFieldsAreNotWritten) {
    Registry registry(NewStoreFile("interface"));
    InterfaceState saved = SettingsValue<InterfaceState>::Saved();
    saved.Save(registry, kInterfaceKey);
    // No font level was chosen, so none is stored; the values keep the window's order.
    EXPECT_EQ(registry.ValueNames(kInterfaceKey),
              (std::vector<std::string>{"TextLabels", "Texture", "Toolbar", "StatusBar"}));

    saved.fontSize = 3;
    saved.Save(registry, kInterfaceKey);
    EXPECT_EQ(InterfaceState::Load(registry, kInterfaceKey).fontSize, 3);
    EXPECT_EQ(registry.ReadInteger(kInterfaceKey, "FontSize"), 3);

    // Saving nothing writes nothing (not even the key).
    InterfaceState{}.Save(registry, "\\Other");
    EXPECT_FALSE(registry.KeyExists("\\Other"));
}

TEST(InterfaceState, OnlyTheValuesTheKeyHoldsAreLoaded) {
    Registry registry(NewStoreFile("interface"));
    registry.WriteBool(kInterfaceKey, "Toolbar", false);
    registry.WriteInteger(kInterfaceKey, "statusbar", 0); // names are found whatever their case
    const InterfaceState loaded = InterfaceState::Load(registry, kInterfaceKey);
    EXPECT_EQ(loaded.toolbar, false);
    EXPECT_EQ(loaded.statusBar, false);
    EXPECT_FALSE(loaded.textLabels);
    EXPECT_FALSE(loaded.texture);
    EXPECT_FALSE(loaded.fontSize);
}

} // namespace
} // namespace fw::shell::test
