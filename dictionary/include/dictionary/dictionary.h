// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

// What Unicode's Unihan database says of a character, from a table built into the program.
namespace quwei::dictionary {

// One kRSUnicode value: the radical under which dictionaries file the character.
struct RadicalStrokes {
    int radical;        // the Kangxi radical's number, 1 to 214
    bool simplified;    // its simplified form, which Unihan writes 120'
    int residual;       // the strokes beyond the radical
    char32_t ideograph; // the ideograph of the radical alone: 丨 for 2, 纟 for 120'

    std::string Number() const; // 2 or 120'
    bool operator==(const RadicalStrokes&) const = default;
};

// 中文电码 in the mainland's and Taiwan's code books: four digits, several separated by blanks.
struct Telegraph {
    std::string mainland;
    std::string taiwan;
};

// Where the Table of General Standard Chinese Characters (通用规范汉字表, 2013) lists a character.
struct Tgh {
    int level;  // 1 (一级, the 3,500 common characters) to 3 (三级)
    int number; // 1 to 8105, level after level

    bool operator==(const Tgh&) const = default;
};

// Empty, or nothing, wherever Unihan says nothing, as for symbols.
struct Facts {
    std::vector<std::string> pinyin;   // Mandarin, with tone marks, the most common first
    std::vector<std::string> jyutping; // Cantonese (kCantonese)
    std::vector<RadicalStrokes> radicals; // the main one first
    std::optional<int> strokes;        // total strokes of the mainland form
    std::string cangjie;
    std::string fourCorner;            // 四角号码, as 5000.6
    Telegraph telegraph;
    std::optional<Tgh> tgh;
    std::string definition;            // in English
    std::vector<char32_t> traditional; // variants, without the character itself
    std::vector<char32_t> simplified;
};

Facts FactsOf(char32_t c);

} // namespace quwei::dictionary
