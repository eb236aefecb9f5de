// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "conversion/grid.h"

// Which cells of the grid GB 2312 fills, and with what.
namespace quwei {

inline constexpr int kLastPunctuationRow = 3; // rows 1 to 3: punctuation, numbered marks, full-width ASCII
inline constexpr int kLastSymbolRow = 9;      // rows 1 to 9: 682 symbols
inline constexpr int kFirstHanziRow = 16; // level 1, by pronunciation: rows 16 to 55
inline constexpr int kLastLevel1Row = 55; // ends at cell kLastLevel1Cell
inline constexpr int kLastLevel1Cell = 89;
inline constexpr int kLastHanziRow = 87; // level 2, by radical: rows 56 to 87

// What GB 2312 puts in a cell.
enum class Gb2312Part : std::uint8_t {
    Symbol,
    Level1, // 3755 hanzi
    Level2, // 3008 hanzi
    Empty,  // the standard leaves the cell empty; code page 936 fills some (GBK's additions)
};

Gb2312Part PartOf(Cell cell);

// Whether GB 2312 puts a character in the cell: 682 symbols in rows 1 to 9 and 6763 hanzi in
// rows 16 to 87, 7445 in all.
inline bool IsAssigned(Cell cell) { return PartOf(cell) != Gb2312Part::Empty; }

} // namespace quwei
