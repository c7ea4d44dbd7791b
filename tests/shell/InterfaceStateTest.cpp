// The interface state on a Registry of its own, without a window.
#include "ShellTestSupport.h"

#include "core/Registry.h"
#include "shell/model/InterfaceState.h"

#include <QFile>

#include <gtest/gtest.h>

namespace fw::shell::test {
namespace {

constexpr char kKey[] = "\\Software\\Corvane\\Fv98\\Presentation\\{test}\\Interface";

std::string NewStoreFile() {
    static int count = 0;
    return TestFolder() + "/interface-" + std::to_string(++count) + ".db";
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
// a state of defaults.
TEST(InterfaceState, ADamagedStoreIsAnErrorNotAnEmptyState) {
    const std::string file = NewStoreFile();
    {
        QFile junk(QString::fromStdString(file));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'J'));
    }
    Registry registry(file);
    try {
        InterfaceState::Load(registry, kKey);
        FAIL() << "no error";
    } catch (const RegistryError& error) {
        EXPECT_EQ(error.fault(), RegistryError::Fault::Damaged);
    }
    EXPECT_THROW(InterfaceState{.toolbar = true}.Save(registry, kKey), RegistryError);
}

} // namespace
} // namespace fw::shell::test
