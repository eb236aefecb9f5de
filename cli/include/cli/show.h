// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "cli/command.h"
#include "cli/text.h"
#include "codepage/charset.h"

// `quwei show`: every code of a character that people who handle Chinese text meet, beside the
// window's own notations, and the character found from any one of them.
namespace quwei::cli {

extern const Command kShowCommand;

enum class ShowForm {
    Line,  // one compact line a character
    All,   // every code, labelled, a block a character
    Json,  // one object a character, with every key
};

// Each character of the UTF-8 text read from `input`, printed as it is read; `name` names the
// input in a message. Gives the exit code: 0 when every character is ASCII or has a cell of the
// grid, kExitNoCell when one has not, kExitUsage with a message on `err` for invalid UTF-8 or a
// failed read (what was printed before it stands).
int ShowText(const Input& input, std::string_view name, ShowForm form, std::ostream& out, std::ostream& err);

// The codes a character is looked up by.
enum class Notation {
    Quwei,     // 区位码, row and cell in decimal: 1601
    Guobiao,   // 国标码, 区位 + 2020 in hexadecimal: 3021
    Neima,     // 内码, the EUC bytes: B0A1
    Gb18030,   // the GB 18030 bytes: 9439FC36
    Big5,      // the Big5 bytes of code page 950: B0DA
    CodePoint, // U+554A, 554A, \u554A or &#x554A;
    Utf8,      // the UTF-8 bytes, with or without blanks: E5958A
};

// Whether the value has the form of a code of the notation, whether or not it names a character.
bool IsWellFormed(Notation notation, std::string_view value);

// The character a code names, printed as ShowText prints it. Gives the exit code: kExitUsage with
// one line on `err` for a malformed code, kExitNoCell with one for a code that names no
// character.
int ShowCode(Notation notation, std::string_view value, ShowForm form, std::ostream& out, std::ostream& err);

// A look-up by sound and shape: each value as typed, nothing for one not given.
struct Search {
    std::optional<std::string> pinyin;
    std::optional<std::string> radical;
    std::optional<std::string> strokes;
    std::optional<std::string> telegraph;
};

// Every character of the set that all the given values select, in the set's order, printed as
// ShowText prints it. Gives the exit code: kExitUsage with one line on `err` for a malformed value,
// kExitNoCell with one when no character matches.
int ShowFound(const Search& search, codepage::Charset charset, ShowForm form, std::ostream& out, std::ostream& err);

} // namespace quwei::cli
