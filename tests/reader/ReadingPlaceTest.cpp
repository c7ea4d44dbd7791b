/*
 * Checks that a reader's place (page, scroll position, window placement, explorer page and its
 * width) comes back from a Registry key in a temporary file just as it was saved. It also checks
 * that a Save given the earlier place writes only the fields that differ. It checks that Load
 * drops values of the wrong type or out of range, and that explorer page names and indices map
 * both ways.
 */
#include "reader/ReadingPlace.h"

#include "common/TempDir.h"
#include "core/RegistryKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace fw::reader {
namespace {

const std::string kKey = "\\Software\\Corvane\\Fv98\\Presentation\\{X}\\Reopen";

TEST(ReadingPlace, WhatIsSavedIsLoadedAgain) {
    test::TempDir dir;
    Registry registry(dir / "registry.db");
    // A fresh registry has no such key, so every field keeps its default.
    EXPECT_EQ(ReadingPlace::Load(registry, kKey), ReadingPlace{}); // no key: nothing

    ReadingPlace place;
    place.page = "/src/site/guide/b.htm?x=1#part";
    place.scrollX = 0;
    place.scrollY = 1234;
    place.window = WindowPlace{-20, 40, 900, 700, true};
    place.explorer = "Search";
    place.explorerWidth = 260;
    place.Save(registry, kKey);
    EXPECT_EQ(ReadingPlace::Load(registry, kKey), place);

    // Only what changed is written; what is absent stays as the key has it.
    ReadingPlace next = place;
    next.page = "/src/site/c.htm";
    next.scrollY = 0;
    next.window.reset();
    next.explorer = "";
    // With the earlier place as third argument only differing fields are written. The reset window
    // is not written, so Load still finds place.window. The empty explorer and zero scroll are
    // written and read back as values.
    next.Save(registry, kKey, place);
    ReadingPlace expected = next;
    expected.window = place.window;
    EXPECT_EQ(ReadingPlace::Load(registry, kKey), expected);
}

// Values of the wrong type or out of range are no values.
TEST(ReadingPlace, WhatTheKeyHoldsIsCheckedWhenLoaded) {
    test::TempDir dir;
    Registry registry(dir / "registry.db");
    registry.WriteString(kKey, "Page", std::string(ReadingPlace::kMaxPageBytes + 1, 'a'));
    registry.WriteString(kKey, "ScrollY", "100");
    registry.WriteInteger(kKey, "ScrollX", -5);
    registry.WriteInteger(kKey, "Left", 10);
    registry.WriteInteger(kKey, "Top", 10);
    registry.WriteInteger(kKey, "Width", 5); // too small a window
    registry.WriteInteger(kKey, "Height", 500);
    registry.WriteBool(kKey, "Maximized", false);
    registry.WriteString(kKey, "Explorer", "Desktop");
    registry.WriteInteger(kKey, "ExplorerWidth", 0);
    // Each value above fails a check: ScrollY has the wrong type, ScrollX is negative, Width is
    // too small and ExplorerWidth is zero. So Load leaves every field at its default.
    EXPECT_EQ(ReadingPlace::Load(registry, kKey), ReadingPlace{});

    registry.WriteString(kKey, "Page", "/a\xff.htm"); // not UTF-8
    registry.WriteInteger(kKey, "Width", 500);
    // Width is now acceptable, but one of the window's values still has the wrong type, so no
    // window is loaded.
    registry.WriteInteger(kKey, "Maximized", 1); // not a boolean: the window is incomplete
    EXPECT_EQ(ReadingPlace::Load(registry, kKey), ReadingPlace{});
}

TEST(ReadingPlace, ExplorerPagesByName) {
    // Indices 0 through 4 round-trip; index 5 has no name and unknown or empty names give -1.
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(ExplorerPageIndex(ExplorerPageName(index)), index);
    EXPECT_EQ(ExplorerPageName(5), "");
    EXPECT_EQ(ExplorerPageIndex("history"), -1);
    EXPECT_EQ(ExplorerPageIndex(""), -1);
}

} // namespace
} // namespace fw::reader
