// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/charset.h"
#include "dictionary/dictionary.h"
#include "dictionary/lookup.h"

// Everything quwei tells of one character: where GB 2312 and code page 936 put it, its codes in
// the other notations, and what Unihan says of it. The programs only format it.
namespace quwei::character {

// The grid's notations of a cell, as the window writes them and as people look them up.
struct CellCodes {
    std::string quwei, guobiao, neima, row, cell, decimal, letters;
    bool assigned;
};

CellCodes CodesOf(Cell cell);

struct Description {
    char32_t c;
    std::string utf8;
    codepage::Placement placement;
    std::optional<CellCodes> cell;
    dictionary::Facts facts;

    std::string CodePoint() const;
};

Description Describe(char32_t c, std::string_view utf8);

// The codes only the fuller forms show, worked out only for them.
struct OtherCodes {
    std::string gb18030; // every scalar value has GB 18030 bytes
    std::optional<std::string> big5;
    std::string utf16;
    std::string name;
};

OtherCodes OtherCodesOf(char32_t c);

// A variant of a character, with its 区位码 when GB 2312 holds it.
struct Variant {
    char32_t c;
    std::string utf8;
    std::optional<std::string> quwei;
};

std::vector<Variant> VariantsOf(std::span<const char32_t> characters);

// The simplified variants of a character that GB 2312 holds: what to write instead of it.
std::vector<Variant> Gb2312Forms(char32_t c);

// The 区位码 of a character GB 2312 holds.
std::optional<std::string> QuweiOf(char32_t c);

// Items in a line, separated by commas.
std::string Listed(const std::vector<std::string>& items);

// Every reading, most common first: "zhōng, zhòng".
std::string PinyinText(const dictionary::Facts& facts);

// Every radical with its residual strokes, the main one first: "丨 (2) + 3", "纟 (120') + 5".
std::string RadicalsText(const dictionary::Facts& facts);

// The telegraph codes of each code book that has any: "mainland 1728, Taiwan 1728".
std::string TelegraphText(const dictionary::Facts& facts);

// 一级, 二级 or 三级.
std::string LevelText(const dictionary::Tgh& tgh);

// The level and the number in the 2013 table: "一级 113"; empty for a character it lacks.
std::string TghText(const dictionary::Facts& facts);

// The characters of the set that the selection matches, in the set's order: 区位码 order for GB
// 2312, byte order for code page 936.
std::vector<codepage::GridCharacter> Select(const dictionary::Selection& selection, codepage::Charset charset);

} // namespace quwei::character
