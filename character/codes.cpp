// SPDX-License-Identifier: MIT
#include "character/codes.h"

#include <cstdio>

#include "conversion/runtime.h"

namespace quwei::character {

// Writes bytes, small numbers and code points in fixed notations. The separator goes between
// bytes, with none at either end: B0 and A1 with a space give "B0 A1".
std::string Hex(std::string_view bytes, const char* separator)
{
    std::string text;
    for (char byte : bytes) {
        if (!text.empty())
            text += separator;
        text += IntToHex(static_cast<unsigned char>(byte), 2);
    }
    return text;
}

std::string TwoDecimalDigits(int value)
{
    // Holds for 0 to 99: 7 gives "07", but 100 would start with ':'.
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

std::string CodePointName(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

std::string HtmlEscape(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "&#x%X;", static_cast<unsigned>(c));
    return text;
}

} // namespace quwei::character
