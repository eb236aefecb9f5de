// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <span>

#include "conversion/fieldset.h"

// The six conversions. Each reads its source fields, and either shows the first problem
// as one message and writes nothing, or writes every other field.
namespace quwei {

enum class Outcome {
    Filled,   // every field but the sources describes the cell found
    Rejected, // one message was shown, nothing written
    NoCell,   // the code names no cell: no message, nothing written
};

Outcome ConvertRowCell(FieldSet& fields);      // 区位组: Edit1, Edit2
Outcome ConvertInternalCode(FieldSet& fields); // 内码组: Edit4, Edit3
Outcome ConvertCharacter(FieldSet& fields);    // 汉字组: Edit6
Outcome ConvertDecimal(FieldSet& fields);      // 十转换: Edit7
Outcome ConvertLetters(FieldSet& fields);      // 26转换: Edit5
Outcome ConvertDigits(FieldSet& fields);       // 26进制数字组: Edit8, Edit9, Edit10

inline constexpr std::array kRowCellSources{Field::Edit1, Field::Edit2};
inline constexpr std::array kInternalCodeSources{Field::Edit4, Field::Edit3};
inline constexpr std::array kCharacterSources{Field::Edit6};
inline constexpr std::array kDecimalSources{Field::Edit7};
inline constexpr std::array kLettersSources{Field::Edit5};
inline constexpr std::array kDigitsSources{Field::Edit8, Field::Edit9, Field::Edit10};

struct Conversion {
    Outcome (*run)(FieldSet&);
    std::span<const Field> sources;
};

inline constexpr std::array<Conversion, 6> kConversions{{
    {ConvertRowCell, kRowCellSources},
    {ConvertInternalCode, kInternalCodeSources},
    {ConvertCharacter, kCharacterSources},
    {ConvertDecimal, kDecimalSources},
    {ConvertLetters, kLettersSources},
    {ConvertDigits, kDigitsSources},
}};

} // namespace quwei
