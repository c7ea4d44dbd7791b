/*
 * Turns form answers into feedback file bytes, and writes or deciphers such files. Lines are
 * joined with CR LF. When the options ask for it, the text is enciphered in place by a
 * BlowfishCfb8 whose key and vector both come from one FeedbackKey. Every write goes through
 * WritePrivateFile, which commits a private OutputFile. Plain bytes held in memory are wiped after
 * writing, on the success path and on the exception path alike. Deciphering checks the key and the
 * output name before it reads anything, and lists the source and the caller's other files as
 * inputs the output may not be.
 */
#include "feedback/FeedbackFile.h"
#include "feedback/Error.h"

#include "core/OutputFile.h"
#include "core/TempFiles.h"
#include "core/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fw::feedback {

namespace {

// Writes the reader's data whole or not at all, readable by the reader alone; `inputs`
// are files the target may not be.
void WritePrivateFile(const std::string& path, std::span<const std::uint8_t> bytes,
                      const std::vector<std::optional<FileId>>& inputs) {
    OutputOptions options;
    options.Mode = OutputMode::Private;
    // An input whose identity is absent (nullopt) adds no entry, so the output is not checked
    // against it.
    for (const auto& input : inputs)
        if (input) options.Inputs.push_back(*input);
    OutputFile out(path, options);
    out.Write(bytes);
    out.Commit();
}

// A path that does not exist makes this false, whether equivalent reports that as false or through
// `ec`; a fresh output name is the usual case.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

} // namespace

// Example: key text "ab\0cd" gives the 2-byte key "ab" and a vector of 'a', 'b' and six zero bytes
// from the value-initialised array; a 10-byte key fills all 8 vector bytes.
FeedbackKey::FeedbackKey(std::string_view keyText) {
    // The key ends at its first zero byte.
    keyText = keyText.substr(0, keyText.find('\0'));
    // The length is checked after the cut, so a text that starts with a zero byte gives an empty
    // key and is refused.
    if (keyText.size() < kBlowfishMinKey || keyText.size() > kBlowfishMaxKey)
        throw CipherKeyError();
    key.Assign(keyText);
    for (std::size_t i = 0; i < vector.size() && i < keyText.size(); ++i)
        vector[i] = static_cast<std::uint8_t>(keyText[i]);
}

FeedbackKey::~FeedbackKey() {
    // The vector copies the first key bytes, so it is wiped as key material.
    WipeMemory(vector.data(), vector.size());
}

void CheckFeedbackKey(std::string_view keyText) {
    // Building and dropping a FeedbackKey is the whole check: the constructor throws
    // CipherKeyError, or the destructor wipes the vector at once.
    FeedbackKey checked(keyText);
}

std::string FeedbackText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    return text;
}

void EncipherFeedback(std::span<std::uint8_t> bytes, std::string_view keyText) {
    // Each call starts a fresh cipher from the vector. Bytes split across two calls therefore do
    // not give the same result as one call over all of them.
    const FeedbackKey k(keyText);
    BlowfishCfb8 cipher(k.key.Span(), k.vector);
    cipher.Encrypt(bytes);
}

void DecipherFeedback(std::span<std::uint8_t> bytes, std::string_view keyText) {
    const FeedbackKey k(keyText);
    BlowfishCfb8 cipher(k.key.Span(), k.vector);
    cipher.Decrypt(bytes);
}

std::vector<std::uint8_t> FeedbackBytes(const std::vector<std::string>& lines,
                                        const OptionsRecord& options) {
    if (options.EncryptFeedback) CheckFeedbackKey(options.EncryptionKey);
    const std::string text = FeedbackText(lines);
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (options.EncryptFeedback) EncipherFeedback(bytes, options.EncryptionKey);
    return bytes;
}

std::string_view FeedbackExtension(const OptionsRecord& options) {
    return options.EncryptFeedback ? kEncryptedExtension : kPlainExtension;
}

std::string WriteFeedbackFile(const std::optional<std::string>& path,
                              const std::vector<std::string>& lines, const OptionsRecord& options) {
    // The bytes are made before a target is named, so a refused key throws before a temporary name
    // is taken or any file is touched.
    std::vector<std::uint8_t> bytes = FeedbackBytes(lines, options);
    const std::string target =
        path ? *path : TempFileName() + std::string(FeedbackExtension(options));
    try {
        WritePrivateFile(target, bytes, {});
    } catch (...) {
        WipeMemory(bytes.data(), bytes.size());
        throw;
    }
    WipeMemory(bytes.data(), bytes.size());
    return target;
}

std::string DecipheredFileName(std::string_view path) {
    // The dot counts only after the last slash. "/a/b.c/data" keeps its whole name and gives
    // "/a/b.c/data.fwd", while "/a/b.c/data.fwe" gives "/a/b.c/data.fwd".
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.rfind('.');
    std::string_view stem = path;
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        stem = path.substr(0, dot);
    return std::string(stem) + std::string(kPlainExtension);
}

std::string DecipherFeedbackFile(const std::string& path, std::string_view keyText,
                                 const std::vector<std::string>& otherInputs) {
    CheckFeedbackKey(keyText);
    const std::string output = DecipheredFileName(path);
    // "x.fwd" would become "x.fwd" itself. A link naming the same file is caught too, and both are
    // refused before reading.
    if (SameFile(path, output))
        throw Error("Cannot decipher " + path + ": the deciphered file would replace it");
    std::vector<std::uint8_t> bytes = ReadWholeFile(path);
    try {
        DecipherFeedback(bytes, keyText);
        // The source is an input, so the output may not be the source under another name.
        std::vector<std::optional<FileId>> inputs{IdentifyFile(path)};
        for (const std::string& other : otherInputs)
            inputs.push_back(IdentifyFile(other));
        WritePrivateFile(output, bytes, inputs);
    } catch (...) {
        WipeMemory(bytes.data(), bytes.size());
        throw;
    }
    WipeMemory(bytes.data(), bytes.size());
    return output;
}

std::string DecipheredMessage(std::size_t count) {
    return std::to_string(count) + " 文件已经解密 - 解密的文件后缀名为 .fwd";
}

} // namespace fw::feedback
