// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "conversion/fieldset.h"
#include "conversion/grid.h"
#include "conversion/runtime.h"

namespace quwei {

// The order in which FillFields writes the fields: row, cell, high, low, character,
// letters, decimal, and the three base-26 digits.
inline constexpr std::array<Field, kFieldCount> kWriteOrder{
    Field::Edit1, Field::Edit2, Field::Edit4, Field::Edit3, Field::Edit6,
    Field::Edit5, Field::Edit7, Field::Edit8, Field::Edit9, Field::Edit10,
};

// The text FillFields writes to `field` for sequence number n at `cell`, whose base-26 digits are
// `digits` (Base26Digits); it may point into `buffer`.
std::string_view FieldText(Field field, std::int32_t n, Cell cell, const std::array<int, 3>& digits,
                           NumberText& buffer);

// Writes every field but the sources in its written form for sequence number n, found at `cell`.
void FillFields(FieldSet& fields, std::int32_t n, Cell cell, std::span<const Field> sources);

} // namespace quwei
