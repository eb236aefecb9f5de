// SPDX-License-Identifier: MIT
#include "conversion/conversions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "conversion/fillfields.h"
#include "conversion/grid.h"
#include "conversion/hexpair.h"
#include "messages.h"
#include "conversion/runtime.h"

namespace quwei {
namespace {

// Turns a code given in one notation into a sequence number, then has the other fields written
// from it. Each conversion parses its source fields and checks their range, stopping at the first
// problem, before FillFromSequence looks up the cell and calls FillFields. Writing comes last, so
// an outcome other than Filled leaves the fields as they were.
Outcome Reject(FieldSet& fields, std::string_view message)
{
    fields.ShowMessage(message);
    return Outcome::Rejected;
}

// A negative n, which ConvertDecimal does not stop, matches no cell and ends here without a
// message.
Outcome FillFromSequence(FieldSet& fields, std::int32_t n, std::span<const Field> sources)
{
    const std::optional<Cell> cell = FindCell(n);
    if (!cell)
        return Outcome::NoCell;
    FillFields(fields, n, *cell, sources);
    return Outcome::Filled;
}

// Reads a two-digit hexadecimal field; on a reader error shows its message and gives nothing.
std::optional<int> ReadHexPair(FieldSet& fields, Field field)
{
    const int value = HexPairToInt(fields.Text(field));
    // Error codes share the int with values, so kReaderError has to stay above 255, the value of
    // FF.
    if (value >= kReaderError) {
        fields.ShowMessage(ReaderMessage(value));
        return std::nullopt;
    }
    return value;
}

// A position beyond the end of the text reads as the byte 0.
unsigned char ByteAt(std::string_view text, std::size_t position)
{
    return position < text.size() ? static_cast<unsigned char>(text[position]) : 0;
}

constexpr int kFirstEucByte = kEucOffset + 1;

// Row and cell, each from 1 to 95 where the conversions use it: a byte up to FF less kEucOffset.
Cell CellAt(int row, int cell) { return {static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(cell)}; }
constexpr std::string_view kHighestHexPair = "FF";

} // namespace

Outcome ConvertRowCell(FieldSet& fields)
{
    const std::optional<int> row = ReadHexPair(fields, Field::Edit1);
    if (!row)
        return Outcome::Rejected;
    const std::optional<int> cell = ReadHexPair(fields, Field::Edit2);
    if (!cell)
        return Outcome::Rejected;
    // The fields are hexadecimal, so 5E (94) is the highest accepted. Both are parsed by now, so a
    // malformed cell is reported ahead of a row that is too large.
    if (*row > kGridSide)
        return Reject(fields, message::kRowTooLarge);
    if (*cell > kGridSide)
        return Reject(fields, message::kCellTooLarge);
    // Row or cell 00 lies outside the grid; left to the arithmetic it would land on a neighbouring cell.
    if (*row == 0 || *cell == 0)
        return Outcome::NoCell;
    return FillFromSequence(fields, SequenceOf(CellAt(*row, *cell)), kRowCellSources);
}

Outcome ConvertInternalCode(FieldSet& fields)
{
    // Compared as text before parsing, so FF in one field is reported even when the other is
    // malformed. What gets past is at most FE, and 254 - 160 = 94 is still inside the grid.
    if (fields.Text(Field::Edit4) == kHighestHexPair || fields.Text(Field::Edit3) == kHighestHexPair)
        return Reject(fields, message::kInternalCodeTooLarge);
    const std::optional<int> high = ReadHexPair(fields, Field::Edit4);
    if (!high)
        return Outcome::Rejected;
    const std::optional<int> low = ReadHexPair(fields, Field::Edit3);
    if (!low)
        return Outcome::Rejected;
    // A byte below A1 lies outside the grid; left to the arithmetic it would land on an unrelated cell.
    if (*high < kFirstEucByte || *low < kFirstEucByte)
        return Outcome::NoCell;
    return FillFromSequence(fields, SequenceOf(CellAt(*high - kEucOffset, *low - kEucOffset)), kInternalCodeSources);
}

Outcome ConvertCharacter(FieldSet& fields)
{
    const std::string text = fields.Text(Field::Edit6);
    const int first = ByteAt(text, 0);
    const int second = ByteAt(text, 1);
    // Empty or one-byte text fails here, as its missing bytes read as 0.
    if (first < kFirstEucByte || second < kFirstEucByte)
        return Reject(fields, message::kNotHanzi);
    if (text.size() != 2)
        return Reject(fields, message::kOneHanziOnly);
    const std::int32_t n = SequenceOf(CellAt(first - kEucOffset, second - kEucOffset));
    // A first byte of FF gives row 95, whose numbers start at 94 * 94 = 8836, just past the last
    // cell.
    if (n >= kCellCount)
        return Reject(fields, message::kSequenceTooLargeDecimal);
    return FillFromSequence(fields, n, kCharacterSources);
}

Outcome ConvertDecimal(FieldSet& fields)
{
    const std::optional<std::int32_t> n = StrToInt(fields.Text(Field::Edit7));
    if (!n)
        return Reject(fields, message::kBadDecimal);
    if (*n >= kCellCount)
        return Reject(fields, message::kSequenceTooLargeDecimal);
    return FillFromSequence(fields, *n, kDecimalSources);
}

Outcome ConvertLetters(FieldSet& fields)
{
    const std::string text = fields.Text(Field::Edit5);
    std::int32_t n = 0;
    // A counts as 0 and the first letter weighs most: HLL is 7 * 676 + 11 * 26 + 11 = 5029. Text
    // shorter than three letters is rejected, as a missing one reads as 0.
    for (std::size_t position = 0; position < 3; ++position) {
        const unsigned char letter = ByteAt(text, position);
        if (letter < 'A' || letter > 'Z')
            return Reject(fields, message::kBadLetters);
        n = n * 26 + (letter - 'A');
    }
    if (n >= kCellCount)
        return Reject(fields, message::kSequenceTooLargeLetters);
    return FillFromSequence(fields, n, kLettersSources);
}

Outcome ConvertDigits(FieldSet& fields)
{
    std::array<int, 3> digits{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::optional<int> digit = ReadHexPair(fields, kDigitsSources[i]);
        if (!digit)
            return Outcome::Rejected;
        digits[i] = *digit;
    }
    for (int digit : digits) {
        // The digits are typed in hexadecimal, so 19 (25) is the largest.
        if (digit > 25)
            return Reject(fields, message::kDigitTooLarge);
    }
    const std::int32_t n = digits[0] * 676 + digits[1] * 26 + digits[2];
    // Three valid digits can reach 17575, beyond the grid; 13, 1, 21 gives 8835, the last cell.
    if (n >= kCellCount)
        return Reject(fields, message::kSequenceTooLargeDigits);
    return FillFromSequence(fields, n, kDigitsSources);
}

} // namespace quwei
