// SPDX-License-Identifier: MIT
#include "conversion/grid.h"

namespace quwei {

std::optional<Cell> FindCell(std::int32_t n)
{
    // 64 bits, so that no n can overflow the target.
    const std::int64_t target = std::int64_t{n} + kGridSide + 1;
    for (int row = 1; row <= kGridSide; ++row) {
        for (int cell = 1; cell <= kGridSide; ++cell) {
            if (row * kGridSide + cell == target)
                return Cell{static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(cell)};
        }
    }
    return std::nullopt;
}

std::array<int, 3> Base26Digits(std::int32_t n)
{
    return {n / 676 % 26, n / 26 % 26, n % 26};
}

} // namespace quwei
