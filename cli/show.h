// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string_view>

#include "cli/text.h"

// `quwei show`: the notations people who work with GB 2312 look for, beside the window's own.
namespace quwei::cli {

// One line (or JSON object) for each character of the UTF-8 text read from `input`, printed as
// it is read; `name` names the input in a message. Gives the exit code: 0 when every character
// is ASCII or has a cell of the grid, kExitNoCell when one has not, kExitUsage with a message on
// `err` for invalid UTF-8 (the lines before it stand), kExitFailure for a failed read.
int ShowText(const Input& input, std::string_view name, bool json, std::ostream& out, std::ostream& err);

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
