#pragma once
// The three string framings shared by the program's file formats:
//
//   StreamString       i32 length n, then n bytes. n <= 0 reads as the empty string; the
//                      bytes are taken as they are, zero bytes included.
//   StreamShortString  i32 length n (0..255), then n bytes. The writer stores the text only
//                      up to its first zero byte and refuses more than 255 bytes; the
//                      reader takes the text up to the first zero byte.
//   StreamCString      u16 length n counting a terminating zero byte, then n bytes. n = 0
//                      is an absent string, n = 1 (a lone zero byte) the empty string; the
//                      reader takes the text up to the first zero byte.
//
// `field` names the value in error messages ("name", "home page"). Every length is
// checked against the bytes that remain before anything is allocated; a bad length
// throws FormatError ("site.exe: catalog entry 12: name length 300 exceeds 255").
// The Scrambled variants store the text through Scramble(); their callers give and get
// the plain text.

#include "core/ByteReader.h"
#include "core/ByteWriter.h"

#include <optional>
#include <string>
#include <string_view>

namespace fw {

inline constexpr size_t kShortStringMax = 255;

std::string ReadStreamString(ByteReader& in, std::string_view field);
std::string ReadStreamShortString(ByteReader& in, std::string_view field);
std::optional<std::string> ReadStreamCString(ByteReader& in, std::string_view field);
std::string ReadScrambledString(ByteReader& in, std::string_view field);
std::string ReadScrambledShortString(ByteReader& in, std::string_view field);

// Throws FormatError when the value is longer than an i32 can count.
void WriteStreamString(ByteWriter& out, std::string_view value, std::string_view field);
// Throws FormatError naming the field and the value when it is longer than 255 bytes (up
// to its first zero byte); nothing is written then.
void WriteStreamShortString(ByteWriter& out, std::string_view value, std::string_view field);
// std::nullopt writes an absent string. Throws FormatError when the value (up to its
// first zero byte) does not fit a u16 count with its terminator.
void WriteStreamCString(ByteWriter& out, const std::optional<std::string_view>& value,
                        std::string_view field);
void WriteScrambledString(ByteWriter& out, std::string_view plain, std::string_view field);
// The scrambled form is stored up to its first zero byte, i.e. `plain` up to its first
// byte equal to kScrambleByte (never in UTF-8 text); the length limit applies to that.
void WriteScrambledShortString(ByteWriter& out, std::string_view plain, std::string_view field);

} // namespace fw
