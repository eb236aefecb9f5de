// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The number conversions of the run-time library that the conversions rely on.
namespace quwei {

// Leading blanks, an optional sign, then decimal digits or a hexadecimal number
// introduced by $, x, X, 0x or 0X. Nothing may follow, and the value must fit 32 bits.
std::optional<std::int32_t> StrToInt(std::string_view text);

std::string IntToStr(std::int32_t value);

// Upper-case hexadecimal, padded with zeros to at least `digits` digits.
std::string IntToHex(std::uint32_t value, int digits);

// Room for any number text of 32 bits: a sign and ten digits.
using NumberText = std::array<char, 11>;

// The same texts written into `buffer`, for the many numbers of a table; IntToHex pads to at most
// eight digits, all that 32 bits have.
std::string_view IntToStr(std::int32_t value, NumberText& buffer);
std::string_view IntToHex(std::uint32_t value, int digits, NumberText& buffer);

} // namespace quwei
