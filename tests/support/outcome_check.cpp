// SPDX-License-Identifier: MIT
#include "outcome_check.h"

#include <algorithm>

#include "field_fixture.h"

namespace quwei::testing_support {
namespace {

// Judges the fields a conversion leaves behind without knowing which cell it should have reached.
// A sequence number is read back from one written field, the texts of its cell are worked out by
// CellTexts, and every field that is not a source must match them. Faults come back as text, and
// nullopt means none was found.
constexpr int kCells = 94 * 94;

std::optional<int> ReadDecimal(const std::string& text)
{
    // Four digits at most keep std::stoi within range. "0007" passes here as 7, but the later
    // comparison with "7" reports it.
    if (text.empty() || text.size() > 4 || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int n = std::stoi(text);
    return n < kCells ? std::optional(n) : std::nullopt;
}

std::optional<int> ReadLetters(const std::string& text)
{
    if (text.size() != 3 || !std::ranges::all_of(text, [](char c) { return c >= 'A' && c <= 'Z'; }))
        return std::nullopt;
    const int n = (text[0] - 'A') * 676 + (text[1] - 'A') * 26 + (text[2] - 'A');
    // The letters are base 26 digits, so "NBV" is 13 * 676 + 1 * 26 + 21 = 8835, the last cell,
    // and "NBW" is refused.
    return n < kCells ? std::optional(n) : std::nullopt;
}

std::string Name(std::size_t index) { return "Edit" + std::to_string(index + 1); }

bool IsSource(std::span<const Field> sources, std::size_t index)
{
    return std::ranges::find(sources, static_cast<Field>(index)) != sources.end();
}

} // namespace

std::optional<std::string> FaultInFilledFields(const FieldTexts& before, const FieldTexts& after,
                                               std::span<const Field> sources)
{
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (IsSource(sources, i) && after.texts[i] != before.texts[i])
            return "wrote its source " + Name(i);
    }
    // Every conversion writes the decimal field or, when that is its source, the letters.
    const bool decimalIsSource = IsSource(sources, Index(Field::Edit7));
    const std::optional<int> n = decimalIsSource ? ReadLetters(after.texts[Index(Field::Edit5)])
                                                 : ReadDecimal(after.texts[Index(Field::Edit7)]);
    if (!n)
        return decimalIsSource ? "Edit5 holds no sequence number" : "Edit7 holds no sequence number";
    // Undoes the numbering in CellTexts: 187 gives row 2, cell 94, and (2 - 1) * 94 + 93 is 187
    // again.
    const std::array<std::string, kFieldCount> expected = CellTexts(*n / 94 + 1, *n % 94 + 1);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (!IsSource(sources, i) && after.texts[i] != expected[i])
            return Name(i) + " does not describe the cell of sequence number " + std::to_string(*n);
    }
    return std::nullopt;
}

std::optional<std::string> FaultAfterConversion(const FieldTexts& before, const FieldTexts& after,
                                                std::span<const Field> sources)
{
    const std::size_t shown = after.messages.size() - before.messages.size();
    if (shown > 1)
        return std::to_string(shown) + " messages shown";
    // Unchanged texts pass with or without a message, so the starting texts must differ from what
    // a conversion writes for a fill to be noticed.
    if (after.texts == before.texts)
        return std::nullopt;
    if (shown == 1)
        return "fields written after a message";
    return FaultInFilledFields(before, after, sources);
}

} // namespace quwei::testing_support
