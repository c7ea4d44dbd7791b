#pragma once
// Dark pages: the reader's choice, kept for every eBook and the authoring window (the
// boolean "DarkPages" of kReaderInterfaceKey), and what it is before the reader ever chose:
// the desktop's colour scheme. Plain C++; the window part (browsing/DarkPagesCommand) reads
// the desktop and applies the choice to the pages (browser/DarkPages).

#include "core/Registry.h"

#include <cstdint>
#include <optional>

namespace fw::shell {

// The freedesktop settings portal's "color-scheme" (namespace org.freedesktop.appearance).
enum class PortalColorScheme : std::uint32_t { NoPreference = 0, PreferDark = 1, PreferLight = 2 };

// What the desktop says about its colours.
struct DesktopColours {
    // The portal's value; nothing when there is no portal, it does not answer, or its value
    // is none of the three.
    std::optional<PortalColorScheme> portal = {};
    // The lightness (0 to 255) of the application palette's window and text colours.
    int windowLightness = 255;
    int textLightness = 0;
};

// Whether the desktop prefers dark colours: the portal's preference when it states one,
// otherwise the palette (a window darker than its text).
bool DesktopPrefersDark(const DesktopColours& desktop);

// The portal's value as read over the bus; nothing for a value it does not define.
std::optional<PortalColorScheme> PortalSchemeOf(std::uint32_t value);

struct DarkPagesSetting {
    // The reader's choice; nothing when none is kept (or the value is no boolean). Throws
    // RegistryError when the store cannot be used.
    static std::optional<bool> Load(const Registry& registry);
    // Throws RegistryError when the store cannot be used.
    static void Save(Registry& registry, bool on);
};

} // namespace fw::shell
