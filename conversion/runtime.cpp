// SPDX-License-Identifier: MIT
#include "conversion/runtime.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace quwei {
namespace {

std::optional<int> DigitValue(char c, int base)
{
    int value = base;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    if (value >= base)
        return std::nullopt;
    return value;
}

// Consumes the radix prefix, if any, and says which base the digits are in.
int TakeRadix(std::string_view& text)
{
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            text.remove_prefix(prefix.size());
            return 16;
        }
    }
    return 10;
}

} // namespace

std::optional<std::int32_t> StrToInt(std::string_view text)
{
    while (text.starts_with(' '))
        text.remove_prefix(1);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    const int base = TakeRadix(text);
    if (text.empty())
        return std::nullopt;

    // The magnitude may reach 2^31 only for the most negative value.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    for (char c : text) {
        const std::optional<int> digit = DigitValue(c, base);
        if (!digit)
            return std::nullopt;
        magnitude = magnitude * base + *digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string IntToStr(std::int32_t value) { return std::to_string(value); }

std::string IntToHex(std::uint32_t value, int digits)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    char text[8];
    char* start = std::end(text);
    do {
        *--start = kHexDigits[value % 16];
        value /= 16;
    } while (value != 0);
    const auto length = std::end(text) - start;
    std::string padded(static_cast<std::size_t>(std::max<std::ptrdiff_t>(digits, length)), '0');
    std::copy(start, std::end(text), padded.end() - length);
    return padded;
}

} // namespace quwei
