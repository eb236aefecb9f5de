// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>

// The 94 x 94 code grid of GB 2312 and the sequence number that counts its cells row by row from 0.
namespace quwei {

inline constexpr int kGridSide = 94;
inline constexpr std::int32_t kCellCount = kGridSide * kGridSide;
// The EUC byte of row or cell v is v + kEucOffset.
inline constexpr int kEucOffset = 0xA0;

struct Cell {
    std::uint8_t row;
    std::uint8_t cell;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The cell whose sequence number is n, by a scan of the grid in row-major order;
// nothing when n is below 0 or at or above kCellCount.
std::optional<Cell> FindCell(std::int32_t n);

// The three base-26 digits of a sequence number, most significant first.
std::array<int, 3> Base26Digits(std::int32_t n);

} // namespace quwei
