// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// `quwei show`: the notations people who work with GB 2312 look for, beside the window's own.
namespace quwei::cli {

// One line (or JSON object) for each character of valid UTF-8 text. Gives the exit code:
// 0 when every character is in GB 2312, kExitNoCell otherwise.
int ShowText(std::string_view utf8, bool json, std::ostream& out);

// The notations a character is commonly found by, with four digits each.
enum class Notation {
    Quwei,   // 区位码, row and cell in decimal: 1601
    Guobiao, // 国标码, 区位 + 2020 in hexadecimal: 3021
    Neima,   // 内码, the EUC bytes: B0A1
};

// The cell a notation names, printed as ShowText does. Gives the exit code: kExitUsage with a
// message for a malformed value, kExitNoCell with a message for one outside the grid.
int ShowCode(Notation notation, std::string_view value, bool json, std::ostream& out, std::ostream& err);

} // namespace quwei::cli
