// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "codepage/codepage.h"
#include "conversion/fieldset.h"

namespace quwei::testing_support {

inline std::string Cp936(std::string_view utf8) { return codepage::ToCp936(utf8).value(); }

// Field texts that no conversion writes, so that any field left alone can be told apart.
inline FieldTexts Untouched()
{
    FieldTexts fields;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        fields.texts[i] = "untouched " + std::to_string(i + 1);
    return fields;
}

inline std::string Hex2(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The ten texts of the cell in `row`, `cell`, worked out independently of the code under test.
inline std::array<std::string, kFieldCount> CellTexts(int row, int cell)
{
    const int n = (row - 1) * 94 + (cell - 1);
    std::array<std::string, kFieldCount> texts;
    texts[Index(Field::Edit1)] = Hex2(row);
    texts[Index(Field::Edit2)] = Hex2(cell);
    texts[Index(Field::Edit4)] = Hex2(0xA0 + row);
    texts[Index(Field::Edit3)] = Hex2(0xA0 + cell);
    texts[Index(Field::Edit6)] = {static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell)};
    texts[Index(Field::Edit5)] = {static_cast<char>('A' + n / 676), static_cast<char>('A' + n / 26 % 26),
                                  static_cast<char>('A' + n % 26)};
    texts[Index(Field::Edit7)] = std::to_string(n);
    texts[Index(Field::Edit8)] = Hex2(n / 676);
    texts[Index(Field::Edit9)] = Hex2(n / 26 % 26);
    texts[Index(Field::Edit10)] = Hex2(n % 26);
    return texts;
}

} // namespace quwei::testing_support
