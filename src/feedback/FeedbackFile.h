#pragma once
// Feedback files: the answers of the stacked forms as they leave an eBook.
//
// A plain feedback file (".fwd") is UTF-8 text, one "name=value" line per field, each
// followed by CR LF: the fields of every stacked submission, first entry first, then
// "PresentationFileName=" and the eBook's file name. An enciphered one (".fwe") holds the
// same bytes enciphered with Blowfish in 8-bit cipher feedback, same length, nothing
// added. Its key is the author's key text up to its first zero byte (1 to 56 bytes); the
// initialisation vector is the first 8 bytes of the key, followed by zero bytes when the
// key is shorter.

#include "core/CompilerOptions.h"
#include "feedback/Blowfish.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fw::feedback {

inline constexpr std::string_view kPlainExtension = ".fwd";
inline constexpr std::string_view kEncryptedExtension = ".fwe";

// The key and vector of a key text. Throws CipherKeyError for a key of the wrong length.
struct FeedbackKey {
    SecretBytes key;
    BlowfishVector vector{};
    explicit FeedbackKey(std::string_view keyText);
    ~FeedbackKey();
    FeedbackKey(const FeedbackKey&) = delete;
    FeedbackKey& operator=(const FeedbackKey&) = delete;
};

// Throws CipherKeyError unless the key text gives a key of 1 to 56 bytes.
void CheckFeedbackKey(std::string_view keyText);

// The file's text: each line followed by CR LF.
std::string FeedbackText(const std::vector<std::string>& lines);

// Enciphers or deciphers feedback bytes in place under a key text.
void EncipherFeedback(std::span<std::uint8_t> bytes, std::string_view keyText);
void DecipherFeedback(std::span<std::uint8_t> bytes, std::string_view keyText);

// The bytes of the feedback file for these options: the text, enciphered when
// EncryptFeedback is on (the key is checked first: CipherKeyError).
std::vector<std::uint8_t> FeedbackBytes(const std::vector<std::string>& lines,
                                        const OptionsRecord& options);

// ".fwe" when the options encipher feedback, else ".fwd".
std::string_view FeedbackExtension(const OptionsRecord& options);

// Writes the feedback file of `lines` at `path`, whole or not at all; without a path
// under a new name in the private temporary folder with the options' extension. Returns
// the path written. Nothing is written when the key is refused.
std::string WriteFeedbackFile(const std::optional<std::string>& path,
                              const std::vector<std::string>& lines, const OptionsRecord& options);

// The name a deciphered file gets: the extension of the file name (from its last dot)
// replaced by ".fwd", or ".fwd" added when there is none.
std::string DecipheredFileName(std::string_view path);

// Deciphers the ".fwe" file at `path` with the key text and writes the plain file beside
// it (DecipheredFileName), replacing such a file whole or not at all; returns its path.
// The key is checked before anything is read. Refuses (feedback::Error) a file whose
// deciphered name is the file itself, or one of `otherInputs` (the other files the caller
// reads: a command deciphering several files never writes over one it has yet to read).
std::string DecipherFeedbackFile(const std::string& path, std::string_view keyText,
                                 const std::vector<std::string>& otherInputs = {});

// The message after deciphering `count` files.
std::string DecipheredMessage(std::size_t count);

} // namespace fw::feedback
