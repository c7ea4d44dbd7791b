#pragma once
// The process-wide message table: three texts that a translation file may replace.
//   1 "EMail via MAPI failed with MAPI code %s"
//   2 "Credit Card number %s is invalid"
//   3 "Saved Search File not saved by this presentation"
// Safe to use from any thread.

#include <string>
#include <string_view>

namespace fw {

inline constexpr int kMessageCount = 3;

// The text of message `index` (1 to 3); empty for any other index.
std::string MessageText(int index);

// Replaces message `index` (1 to 3); other indexes are ignored.
void SetMessageText(int index, std::string_view text);

// Puts the default texts back.
void ResetMessageTexts();

// The message with its first "%s" replaced by `arg` literally. Texts come from translation
// files, so they are never used as a printf format: other "%" sequences stay as they are.
std::string FormatMessageText(int index, std::string_view arg);

} // namespace fw
