// SPDX-License-Identifier: MIT
#include "conversion/gb2312.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace quwei {
namespace {

using Span = std::pair<int, int>; // first and last cell, inclusive

// The symbol rows of GB 2312 and the cells each fills.
const std::array<std::initializer_list<Span>, kLastSymbolRow + 1> kSymbolRows{{
    {},
    {{1, 94}},                      // 1: punctuation and signs
    {{17, 66}, {69, 78}, {81, 92}}, // 2: numbered list marks and Roman numerals
    {{1, 94}},                      // 3: full-width ASCII
    {{1, 83}},                      // 4: hiragana
    {{1, 86}},                      // 5: katakana
    {{1, 24}, {33, 56}},            // 6: Greek
    {{1, 33}, {49, 81}},            // 7: Cyrillic
    {{1, 26}, {37, 73}},            // 8: pinyin letters and bopomofo
    {{4, 79}},                      // 9: box drawing
}};

bool IsFilledSymbol(int row, int column)
{
    for (const auto& [first, last] : kSymbolRows[static_cast<std::size_t>(row)]) {
        if (column >= first && column <= last)
            return true;
    }
    return false;
}

} // namespace

Gb2312Part PartOf(Cell cell)
{
    const int row = cell.row;
    const int column = cell.cell;
    if (row < 1 || row > kGridSide || column < 1 || column > kGridSide)
        return Gb2312Part::Empty;
    if (row <= kLastSymbolRow)
        return IsFilledSymbol(row, column) ? Gb2312Part::Symbol : Gb2312Part::Empty;
    if (row < kFirstHanziRow || row > kLastHanziRow || (row == kLastLevel1Row && column > kLastLevel1Cell))
        return Gb2312Part::Empty;
    return row <= kLastLevel1Row ? Gb2312Part::Level1 : Gb2312Part::Level2;
}

} // namespace quwei
