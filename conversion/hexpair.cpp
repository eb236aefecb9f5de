// SPDX-License-Identifier: MIT
#include "conversion/hexpair.h"

#include "messages.h"

namespace quwei {
namespace {

// Reads two upper-case hexadecimal digits as a number, or gives an error code through the same
// int. A code from HexDigit passes up unchanged, so the first bad character decides which message
// ReaderMessage picks.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return kLowerCaseHex;
    return kNotHex;
}

} // namespace

int HexPairToInt(std::string_view text)
{
    if (text.size() != 2)
        return kWrongLength;
    const int high = HexDigit(text[0]);
    if (high >= kReaderError)
        return high;
    const int low = HexDigit(text[1]);
    if (low >= kReaderError)
        return low;
    // 5E gives 5 * 16 + 14 = 94.
    return high * 16 + low;
}

std::string_view ReaderMessage(int code)
{
    switch (code) {
    case kWrongLength:
        return message::kWrongLength;
    case kLowerCaseHex:
        return message::kLowerCaseHex;
    default:
        return message::kNotHex;
    }
}

} // namespace quwei
