/*
 * Reads and writes the options record as a fixed sequence of fields with no tags, so
 * CreateFromStream and SaveToStream must handle the fields in exactly the same order; moving one
 * field on either side shifts every later field. DecimalOr parses decimal text and returns a
 * fallback for anything that is not entirely a number.
 */
#include "core/CompilerOptions.h"

#include "core/Scramble.h"
#include "core/StreamStrings.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace fw {

namespace {

// The count of zero bytes written before the first flag and skipped when reading.
constexpr size_t kReservedHead = 49;

// Any nonzero byte reads as true, while WriteFlag only writes 0 or 1.
bool ReadFlag(ByteReader& in, std::string_view field) {
    return in.ReadU8(field) != 0;
}

void WriteFlag(ByteWriter& out, bool value) {
    out.WriteU8(value ? 1 : 0);
}

} // namespace

// Strips leading spaces and tabs and one '+', then requires from_chars to consume every remaining
// byte. " +42" gives 42; "12x" and "" give the fallback; "3000000000" gives it too, because
// from_chars reports it out of range for int32_t.
int32_t DecimalOr(std::string_view text, int32_t fallback) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    text.remove_prefix(i);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return fallback;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return fallback;
    return value;
}

OptionsRecord OptionsRecord::CreateFromStream(ByteReader& in) {
    // Errors raised while reading the fields below are reported under this record.
    ByteReader::Scope scope(in, "options record");
    OptionsRecord o;
    in.Skip(kReservedHead, "reserved bytes");
    o.AllowCopy = ReadFlag(in, "AllowCopy");
    o.AllowPrint = ReadFlag(in, "AllowPrint");
    o.AllowContextMenu = ReadFlag(in, "AllowContextMenu");
    o.AllowViewSource = ReadFlag(in, "AllowViewSource");
    o.AllowHistory = ReadFlag(in, "AllowHistory");
    o.AllowFavorites = ReadFlag(in, "AllowFavorites");
    o.AllowSearch = ReadFlag(in, "AllowSearch");
    o.AllowUserHelp = ReadFlag(in, "AllowUserHelp");
    o.StandardHelp = ReadFlag(in, "StandardHelp");
    o.SizeNormal = ReadFlag(in, "SizeNormal");
    o.SizeMaximised = ReadFlag(in, "SizeMaximised");
    o.Kiosk = ReadFlag(in, "Kiosk");
    o.SizeStartAt = ReadFlag(in, "SizeStartAt");
    o.SizeFixed = ReadFlag(in, "SizeFixed");
    o.Width = in.ReadI32("Width");
    o.Height = in.ReadI32("Height");
    // A nullopt result from ReadStreamCString becomes the empty string.
    o.TargetFrame = ReadStreamCString(in, "TargetFrame").value_or(std::string());
    o.EncryptionKey = ReadScrambledShortString(in, "EncryptionKey");
    o.HelpFile = ReadScrambledShortString(in, "HelpFile");
    o.EmailFrom = ReadScrambledShortString(in, "EmailFrom");
    o.OptimiseSearching = ReadFlag(in, "OptimiseSearching");
    o.ShowAddressBar = ReadFlag(in, "ShowAddressBar");
    o.ShowCoolBar = ReadFlag(in, "ShowCoolBar");
    // The single reserved byte between ShowCoolBar and ToolbarText, which SaveToStream writes as
    // zero.
    in.Skip(1, "reserved byte");
    o.ToolbarText = ReadFlag(in, "ToolbarText");
    o.ShowStatusBar = ReadFlag(in, "ShowStatusBar");
    o.ShowMenu = ReadFlag(in, "ShowMenu");
    o.EncryptFeedback = ReadFlag(in, "EncryptFeedback");
    o.AllowExternal = ReadFlag(in, "AllowExternal");
    o.NoScrollBars = ReadFlag(in, "NoScrollBars");
    o.InlineEmail = ReadFlag(in, "InlineEmail");
    o.SortSearch = ReadFlag(in, "SortSearch");
    o.CacheSlots = in.ReadI32("CacheSlots");
    o.CacheSlotSize = in.ReadI32("CacheSlotSize");
    return o;
}

void OptionsRecord::SaveToStream(ByteWriter& out) const {
    out.WriteZeros(kReservedHead);
    // The flags go out in exactly the order CreateFromStream reads them.
    for (bool flag : {AllowCopy, AllowPrint, AllowContextMenu, AllowViewSource, AllowHistory,
                      AllowFavorites, AllowSearch, AllowUserHelp, StandardHelp, SizeNormal,
                      SizeMaximised, Kiosk, SizeStartAt, SizeFixed})
        WriteFlag(out, flag);
    out.WriteI32(Width);
    out.WriteI32(Height);
    WriteStreamCString(out, std::string_view(TargetFrame), "TargetFrame");
    // The key is a secret: one too long to store is refused here, where the message can
    // give its length instead of quoting it. (It is stored up to a scramble byte.)
    const size_t keyStored =
        std::min(EncryptionKey.find(char(kScrambleByte)), EncryptionKey.size());
    if (keyStored > kShortStringMax)
        throw FormatError(out.name() + ": EncryptionKey is " + std::to_string(keyStored) +
                          " bytes long; at most 255 bytes can be stored");
    WriteScrambledShortString(out, EncryptionKey, "EncryptionKey");
    WriteScrambledShortString(out, HelpFile, "HelpFile");
    WriteScrambledShortString(out, EmailFrom, "EmailFrom");
    WriteFlag(out, OptimiseSearching);
    WriteFlag(out, ShowAddressBar);
    WriteFlag(out, ShowCoolBar);
    // The reserved byte that CreateFromStream skips.
    out.WriteU8(0);
    for (bool flag : {ToolbarText, ShowStatusBar, ShowMenu, EncryptFeedback, AllowExternal,
                      NoScrollBars, InlineEmail, SortSearch})
        WriteFlag(out, flag);
    out.WriteI32(CacheSlots);
    out.WriteI32(CacheSlotSize);
}

} // namespace fw
