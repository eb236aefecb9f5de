// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace quwei {

// Error codes of HexPairToInt; a caller treats any result at or above kReaderError as one.
inline constexpr int kWrongLength = 0xFFFF;
inline constexpr int kLowerCaseHex = 0xFFFE;
inline constexpr int kNotHex = 0xFFFD;
inline constexpr int kReaderError = 0xFFF0;

// Reads a field that holds one byte as exactly two upper-case hexadecimal digits.
// Gives 0..255, or one of the error codes above; the first digit is judged before the second.
int HexPairToInt(std::string_view text);

// The message shown for an error code of HexPairToInt, in code page 936.
std::string_view ReaderMessage(int code);

} // namespace quwei
