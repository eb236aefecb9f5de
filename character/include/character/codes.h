// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// How codes are written wherever a character is described.
namespace quwei::character {

// Bytes in upper-case hexadecimal, two digits each, with `separator` between them.
std::string Hex(std::string_view bytes, const char* separator);

// Row or cell, 1 to 94, in two decimal digits, as the 区位码 writes them.
std::string TwoDecimalDigits(int value);

// U+0041, U+1F600.
std::string CodePointName(char32_t c);

// The character reference of HTML and XML: &#x554A;.
std::string HtmlEscape(char32_t c);

} // namespace quwei::character
