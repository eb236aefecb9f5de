// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The 94 x 94 code grid of GB 2312 and the sequence number that counts its cells row by row from 0.
namespace quwei {

inline constexpr int kGridSide = 94;
inline constexpr std::int32_t kCellCount = kGridSide * kGridSide;
// The EUC byte of row or cell v is v + kEucOffset.
inline constexpr int kEucOffset = 0xA0;
// The 国标码 byte of row or cell v is v + kGuobiaoOffset.
inline constexpr int kGuobiaoOffset = 0x20;

struct Cell {
    std::uint8_t row;
    std::uint8_t cell;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The cell of sequence number n, from 0 to kCellCount - 1: the cells counted row by row.
constexpr Cell CellOf(std::int32_t n)
{
    return {static_cast<std::uint8_t>(n / kGridSide + 1), static_cast<std::uint8_t>(n % kGridSide + 1)};
}

// The sequence number of the cell; row and cell from 1 on.
constexpr std::int32_t SequenceOf(Cell cell) { return (cell.row - 1) * kGridSide + (cell.cell - 1); }

// The two bytes of the cell with each of row and cell `offset` above its number: its EUC bytes
// (内码) with kEucOffset, its 国标码 with kGuobiaoOffset.
inline std::string BytesOf(Cell cell, int offset)
{
    return {static_cast<char>(cell.row + offset), static_cast<char>(cell.cell + offset)};
}

// The cell whose sequence number is n, by a scan of the grid in row-major order;
// nothing when n is below 0 or at or above kCellCount.
std::optional<Cell> FindCell(std::int32_t n);

// The three base-26 digits of a sequence number, most significant first.
std::array<int, 3> Base26Digits(std::int32_t n);

} // namespace quwei
