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

} // namespace quwei::codepage
