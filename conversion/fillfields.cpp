// SPDX-License-Identifier: MIT
#include "conversion/fillfields.h"

#include <algorithm>
#include <initializer_list>

namespace quwei {
namespace {

// Writes one cell in the notation of each field. FillFields works out the base-26 digits once,
// then walks kWriteOrder, skips the sources and has FieldText format the rest into one shared
// buffer. A returned view may lie in that buffer, so SetText has to take the text before the next
// field overwrites it.
std::string_view HexByte(int value, NumberText& buffer) { return IntToHex(static_cast<std::uint32_t>(value), 2, buffer); }

// Each value is narrowed to one char; the buffer must have room for them all.
std::string_view Letters(std::initializer_list<int> values, NumberText& buffer)
{
    std::ranges::copy(values, buffer.begin());
    return {buffer.data(), values.size()};
}

} // namespace

std::string_view FieldText(Field field, std::int32_t n, Cell cell, const std::array<int, 3>& digits,
                           NumberText& buffer)
{
    switch (field) {
    case Field::Edit1:
        return HexByte(cell.row, buffer);
    case Field::Edit2:
        return HexByte(cell.cell, buffer);
    case Field::Edit4:
        return HexByte(cell.row + kEucOffset, buffer);
    case Field::Edit3:
        return HexByte(cell.cell + kEucOffset, buffer);
    case Field::Edit6:
        // Two raw EUC bytes, not hexadecimal: row 54, cell 48 gives D6 D0.
        return Letters({cell.row + kEucOffset, cell.cell + kEucOffset}, buffer);
    case Field::Edit5:
        // For n = 5029 the digits are 7, 11, 11, which gives HLL.
        return Letters({'A' + digits[0], 'A' + digits[1], 'A' + digits[2]}, buffer);
    case Field::Edit7:
        return IntToStr(n, buffer);
    case Field::Edit8:
        return HexByte(digits[0], buffer);
    case Field::Edit9:
        return HexByte(digits[1], buffer);
    case Field::Edit10:
        return HexByte(digits[2], buffer);
    }
    return {};
}

void FillFields(FieldSet& fields, std::int32_t n, Cell cell, std::span<const Field> sources)
{
    const std::array<int, 3> digits = Base26Digits(n);
    NumberText buffer;
    for (Field field : kWriteOrder) {
        if (std::ranges::find(sources, field) == sources.end())
            fields.SetText(field, FieldText(field, n, cell, digits, buffer));
    }
}

} // namespace quwei
