// SPDX-License-Identifier: MIT
#include "cli/gb2312.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace quwei::cli {
namespace {

using Span = std::pair<int, int>; // first and last cell, inclusive

// The symbol rows of GB 2312 and the cells each fills.
const std::array<std::initializer_list<Span>, 10> kSymbolRows{{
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

constexpr int kFirstHanziRow = 16;
constexpr int kLastLevelOneRow = 55; // ends at cell 89
constexpr int kLastHanziRow = 87;

} // namespace

bool IsAssigned(Cell cell)
{
    const int row = cell.row;
    const int column = cell.cell;
    if (row < 1 || row > kGridSide || column < 1 || column > kGridSide)
        return false;
    if (row < static_cast<int>(kSymbolRows.size())) {
        for (const auto& [first, last] : kSymbolRows[static_cast<std::size_t>(row)]) {
            if (column >= first && column <= last)
                return true;
        }
        return false;
    }
    if (row == kLastLevelOneRow)
        return column <= 89;
    return row >= kFirstHanziRow && row <= kLastHanziRow;
}

} // namespace quwei::cli
