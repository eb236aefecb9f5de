// SPDX-License-Identifier: MIT
#include "conversion/fillfields.h"

#include <algorithm>
#include <string>

#include "conversion/runtime.h"

namespace quwei {
namespace {

std::string HexByte(int value) { return IntToHex(static_cast<std::uint32_t>(value), 2); }

std::string FieldText(Field field, std::int32_t n, Cell cell, const std::array<int, 3>& digits)
{
    switch (field) {
    case Field::Edit1:
        return HexByte(cell.row);
    case Field::Edit2:
        return HexByte(cell.cell);
    case Field::Edit4:
        return HexByte(cell.row + kEucOffset);
    case Field::Edit3:
        return HexByte(cell.cell + kEucOffset);
    case Field::Edit6:
        return {static_cast<char>(cell.row + kEucOffset), static_cast<char>(cell.cell + kEucOffset)};
    case Field::Edit5:
        return {static_cast<char>('A' + digits[0]), static_cast<char>('A' + digits[1]),
                static_cast<char>('A' + digits[2])};
    case Field::Edit7:
        return IntToStr(n);
    case Field::Edit8:
        return HexByte(digits[0]);
    case Field::Edit9:
        return HexByte(digits[1]);
    case Field::Edit10:
        return HexByte(digits[2]);
    }
    return {};
}

} // namespace

void FillFields(FieldSet& fields, std::int32_t n, Cell cell, std::span<const Field> sources)
{
    const std::array<int, 3> digits = Base26Digits(n);
    for (Field field : kWriteOrder) {
        if (std::ranges::find(sources, field) == sources.end())
            fields.SetText(field, FieldText(field, n, cell, digits));
    }
}

} // namespace quwei
