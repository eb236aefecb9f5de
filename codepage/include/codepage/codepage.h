// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Code page 936, the simplified-Chinese ANSI code page, in which the fields hold their text.
namespace quwei::codepage {

// The code page 936 bytes of UTF-8 text. A character the code page cannot hold becomes '?',
// as in the platform's ANSI conversion. Nothing when the text is not valid UTF-8.
std::optional<std::string> ToCp936(std::string_view utf8);

// The UTF-8 text of code page 936 bytes. Bytes that form no character become U+FFFD.
std::string FromCp936(std::string_view bytes);

// UTF-8 as UTF-16; nothing when it is ill-formed.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);
// Utf8ToUtf16 into `utf16`, whose memory a caller reading many texts keeps; false, `utf16` left
// holding anything, when it is ill-formed.
bool ReadUtf8(std::string_view utf8, std::u16string& utf16);
// UTF-16 as UTF-8, an unpaired surrogate as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

} // namespace quwei::codepage
