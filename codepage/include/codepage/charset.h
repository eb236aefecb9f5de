// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/gb2312.h"
#include "conversion/grid.h"

// What GB 2312 and code page 936 hold, and where code page 936 puts a character.
namespace quwei::codepage {

// Whether the code point is in the BMP's private-use area, where code page 936 puts the cells
// that GB 2312 leaves empty and GBK does not fill.
constexpr bool IsPrivateUse(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

struct GridCharacter {
    char32_t c;
    std::string utf8;
};

// The character code page 936 puts in each cell of the grid, in sequence order.
std::vector<GridCharacter> GridCharacters();

// The cell of two EUC bytes, when both are in the grid (A1 to FE).
std::optional<Cell> GridCell(std::string_view bytes);

enum class Charset {
    Gb2312, // as EUC-CN: ASCII and the characters of the 7445 cells GB 2312 fills
    Cp936,  // every character code page 936 holds
};

// As people name it: "GB 2312", "code page 936".
constexpr const char* TitleOf(Charset charset) { return charset == Charset::Gb2312 ? "GB 2312" : "code page 936"; }

// The two bytes of each double-byte character of the set, one after another in the set's order:
// GB 2312's filled cells in 区位码 order, or every pair code page 936 may map in byte order (those
// it leaves unmapped decode to U+FFFD).
std::string DoubleBytePairs(Charset charset);

// Which characters a character set holds, for look-ups at the speed of a table.
class Repertoire {
public:
    explicit Repertoire(Charset charset);
    bool Holds(char32_t c) const { return c < held_.size() && held_[c]; }

private:
    std::vector<bool> held_;
};

enum class Place {
    Ascii,        // one byte, as in GB 2312's EUC form
    AssignedCell, // a cell of the grid that GB 2312 fills
    EmptyCell,    // a cell of the grid that GB 2312 leaves empty: a GBK addition or private use
    GbkOnly,      // bytes of code page 936 outside the grid
    Outside,      // code page 936 lacks the character
};

struct Placement {
    Place place;
    std::string bytes;       // in code page 936; empty when Outside
    std::optional<Cell> cell; // for AssignedCell and EmptyCell
};

// Where code page 936 puts a Unicode scalar value.
Placement PlaceOf(char32_t c);

} // namespace quwei::codepage
