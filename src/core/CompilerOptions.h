#pragma once
// OptionsRecord: the author's presentation choices carried by every eBook (what the
// reader may do, the window's shape, feedback and the read-ahead cache).
//
// Stream form, in member order, with no length, version or tags: 49 reserved zero bytes,
// fields AllowCopy to SizeFixed one byte each, Width and Height i32, TargetFrame as a
// StreamCString, EncryptionKey, HelpFile and EmailFrom as scrambled StreamShortStrings,
// OptimiseSearching, ShowAddressBar, ShowCoolBar one byte each, one reserved zero byte,
// ToolbarText to SortSearch one byte each, CacheSlots and CacheSlotSize i32.
//
// A default-constructed record is the one the options dialog builds in its initial state.

#include "core/ByteReader.h"
#include "core/ByteWriter.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fw {

// The sender address the options dialog shows before the author types one.
inline constexpr std::string_view kDefaultEmailFrom = "ebook@localhost";

struct OptionsRecord {
    // Permissions (presentation mode only).
    bool AllowCopy = true;
    bool AllowPrint = true;
    bool AllowContextMenu = true;
    bool AllowViewSource = true;
    bool AllowHistory = true;
    bool AllowFavorites = true;
    bool AllowSearch = true;
    bool AllowUserHelp = true;
    bool StandardHelp = false;
    // Window size: exactly one is set in a record built by the dialog.
    bool SizeNormal = true;
    bool SizeMaximised = false;
    bool Kiosk = false;
    bool SizeStartAt = false;
    bool SizeFixed = false;
    int32_t Width = 800;
    int32_t Height = 600;
    std::string TargetFrame;   // frame for search hits in frameset pages
    std::string EncryptionKey; // feedback data key
    std::string HelpFile;      // help file beside the eBook
    std::string EmailFrom{kDefaultEmailFrom};
    bool OptimiseSearching = false;
    bool ShowAddressBar = true;
    bool ShowCoolBar = true;
    bool ToolbarText = true;
    bool ShowStatusBar = true;
    bool ShowMenu = true;
    bool EncryptFeedback = false;
    bool AllowExternal = false;
    bool NoScrollBars = false;
    bool InlineEmail = false;
    bool SortSearch = false;
    int32_t CacheSlots = 8;
    int32_t CacheSlotSize = 131072;

    // Reads the record at the reader's position and leaves the reader after it.
    static OptionsRecord CreateFromStream(ByteReader& in);
    // Writes the record at the writer's position. An empty TargetFrame is written as the
    // empty string (length 1); a string longer than 255 bytes is refused (FormatError). The
    // message gives the key's length, never the key.
    void SaveToStream(ByteWriter& out) const;

    bool operator==(const OptionsRecord&) const = default;
};

// `text` as a decimal integer (leading blanks allowed), or `fallback` when it is not one
// or does not fit 32 bits.
int32_t DecimalOr(std::string_view text, int32_t fallback);

} // namespace fw
