// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "conversion/grid.h"

namespace quwei {
namespace {

// Checks how a sequence number counted from 0 maps to a row and cell counted from 1 on a grid of
// 94 by 94, and how it splits into three base 26 digits. Row edges and numbers off the grid are
// tried first, then every cell.
TEST(FindCell, FindsTheEdgesOfRows)
{
    EXPECT_EQ(FindCell(0), (Cell{1, 1}));
    EXPECT_EQ(FindCell(93), (Cell{1, 94}));
    EXPECT_EQ(FindCell(94), (Cell{2, 1}));
    EXPECT_EQ(FindCell(188), (Cell{3, 1}));
    EXPECT_EQ(FindCell(8835), (Cell{94, 94}));
}

TEST(FindCell, FindsNothingOutsideTheGrid)
{
    // 8836 is 94 * 94, the first number past the grid. The extremes of the type show that range is
    // judged without overflow.
    for (std::int32_t n : {-1, -95, 8836, 8837, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max()}) {
        EXPECT_EQ(FindCell(n), std::nullopt) << n;
    }
}

TEST(FindCell, EveryCellIsFoundFromItsSequenceNumber)
{
    for (int row = 1; row <= 94; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            const std::optional<Cell> found = FindCell((row - 1) * 94 + (cell - 1));
            ASSERT_TRUE(found) << row << ", " << cell;
            ASSERT_EQ(found->row, row);
            ASSERT_EQ(found->cell, cell);
        }
    }
}

TEST(Base26Digits, FirstLastAndOneInBetween)
{
    EXPECT_EQ(Base26Digits(0), (std::array{0, 0, 0}));
    EXPECT_EQ(Base26Digits(188), (std::array{0, 7, 6}));
    // 13 * 676 + 1 * 26 + 21 = 8835, so the first digit never passes 13.
    EXPECT_EQ(Base26Digits(8835), (std::array{13, 1, 21}));
}

} // namespace
} // namespace quwei
