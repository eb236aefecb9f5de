// SPDX-License-Identifier: MIT
#include "conversion/runtime.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace quwei {
namespace {

// Turns number texts into 32-bit integers and integers back into decimal or hexadecimal text.
// Parsing strips blanks, sign and radix prefix from the front of a view, then checks and adds up
// the digits in that base. The formatters that return a string call those that write into a
// caller's buffer, whose views last only as long as that buffer is kept unchanged.
std::optional<int> DigitValue(char c, int base)
{
    // Starting at base makes any character that is no digit fail the same test as a letter in base
    // 10.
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
    // Catches a lone sign or prefix, such as "-" or "$", which would otherwise read as 0.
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
        // Checking after each digit keeps the 64-bit magnitude from overflowing on long input.
        // "$80000000" fails here, while "-$80000000" just fits.
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string_view IntToStr(std::int32_t value, NumberText& buffer)
{
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

std::string_view IntToHex(std::uint32_t value, int digits, NumberText& buffer)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    constexpr int kMostDigits = 8;
    char* const end = buffer.data() + kMostDigits;
    char* start = end;
    do {
        *--start = kHexDigits[value % 16];
        value /= 16;
    } while (value != 0);
    // Digits fill the buffer backwards, so 0x1A with digits 4 becomes "1A", then "001A".
    while (end - start < std::min(digits, kMostDigits))
        *--start = '0';
    return {start, static_cast<std::size_t>(end - start)};
}

std::string IntToStr(std::int32_t value)
{
    NumberText buffer;
    return std::string(IntToStr(value, buffer));
}

std::string IntToHex(std::uint32_t value, int digits)
{
    NumberText buffer;
    const std::string_view text = IntToHex(value, digits, buffer);
    // Pads past the buffer's eight digits; the max stops a longer text from giving a negative
    // count.
    std::string padded(static_cast<std::size_t>(std::max(digits - static_cast<int>(text.size()), 0)), '0');
    return padded.append(text);
}

} // namespace quwei
