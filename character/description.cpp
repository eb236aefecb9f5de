// SPDX-License-Identifier: MIT
#include "character/description.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "character/codes.h"
#include "codepage/codepage.h"
#include "codepage/encodings.h"
#include "codepage/utf8.h"
#include "conversion/fillfields.h"
#include "conversion/grid.h"
#include "conversion/runtime.h"

namespace quwei::character {
namespace {

// Gathers the codes and dictionary facts of a character and words them as text. Describe joins the
// placement, the codes of its cell and the facts; QuweiOf gives VariantsOf the quwei by which
// Gb2312Forms then filters. The functions that word facts with several parts join them through
// Listed. Select works the other way, from a dictionary selection to the matching characters of a
// charset.
std::string Utf16Hex(char32_t c)
{
    std::string text;
    // A character above U+FFFF takes two units: U+20000 gives "D840 DC00".
    for (char16_t unit : codepage::Utf16(c)) {
        if (!text.empty())
            text += ' ';
        text += IntToHex(unit, 4);
    }
    return text;
}

std::string QuweiOfCell(Cell cell) { return TwoDecimalDigits(cell.row) + TwoDecimalDigits(cell.cell); }

// The replacement character, which Select skips so that a pair decoded to it is never offered as a
// match.
constexpr char32_t kUnmapped = 0xFFFD;

} // namespace

CellCodes CodesOf(Cell cell)
{
    FieldTexts fields;
    FillFields(fields, SequenceOf(cell), cell, {});
    const auto field = [&](Field f) { return fields.texts[Index(f)]; };
    return {QuweiOfCell(cell),
            Hex(BytesOf(cell, kGuobiaoOffset), ""),
            Hex(BytesOf(cell, kEucOffset), ""),
            field(Field::Edit1),
            field(Field::Edit2),
            field(Field::Edit7),
            field(Field::Edit5),
            IsAssigned(cell)};
}

std::string Description::CodePoint() const { return CodePointName(c); }

Description Describe(char32_t c, std::string_view utf8)
{
    codepage::Placement placement = codepage::PlaceOf(c);
    std::optional<CellCodes> cell;
    // Without a cell the codes stay empty, and the placement is still returned.
    if (placement.cell)
        cell = CodesOf(*placement.cell);
    return {c, std::string(utf8), std::move(placement), std::move(cell), dictionary::FactsOf(c)};
}

OtherCodes OtherCodesOf(char32_t c)
{
    const std::optional<std::string> big5 = codepage::Encode(codepage::Encoding::Big5, c);
    // A character without a GB 18030 encoding gives an empty text here, while a missing Big5 one
    // stays nullopt, so callers can tell it from a code.
    return {Hex(codepage::Encode(codepage::Encoding::Gb18030, c).value_or(""), " "),
            big5 ? std::optional(Hex(*big5, " ")) : std::nullopt, Utf16Hex(c), codepage::UnicodeName(c)};
}

std::optional<std::string> QuweiOf(char32_t c)
{
    const codepage::Placement placement = codepage::PlaceOf(c);
    // Stricter than Describe, which gives codes for whatever cell the placement holds: here the
    // cell must also be an assigned one.
    if (placement.place != codepage::Place::AssignedCell)
        return std::nullopt;
    return QuweiOfCell(*placement.cell);
}

std::vector<Variant> VariantsOf(std::span<const char32_t> characters)
{
    std::vector<Variant> variants;
    for (const char32_t c : characters)
        variants.push_back({c, codepage::Utf8(c), QuweiOf(c)});
    return variants;
}

std::vector<Variant> Gb2312Forms(char32_t c)
{
    std::vector<Variant> forms = VariantsOf(dictionary::FactsOf(c).simplified);
    // QuweiOf left the quwei empty for forms without an assigned cell, so these drop out and the
    // rest keep their order.
    std::erase_if(forms, [](const Variant& form) { return !form.quwei; });
    return forms;
}

std::string Listed(const std::vector<std::string>& items)
{
    std::string listed;
    for (const std::string& item : items)
        listed += (listed.empty() ? "" : ", ") + item;
    return listed;
}

std::string PinyinText(const dictionary::Facts& facts) { return Listed(facts.pinyin); }

std::string RadicalsText(const dictionary::Facts& facts)
{
    std::vector<std::string> radicals;
    for (const dictionary::RadicalStrokes& radical : facts.radicals)
        radicals.push_back(codepage::Utf8(radical.ideograph) + " (" + radical.Number() + ") + " +
                           std::to_string(radical.residual));
    return Listed(radicals);
}

std::string TelegraphText(const dictionary::Facts& facts)
{
    std::vector<std::string> books;
    for (const auto& [book, codes] : {std::pair{"mainland ", facts.telegraph.mainland},
                                      std::pair{"Taiwan ", facts.telegraph.taiwan}}) {
        // A book without codes is left out with its label, so no bare "Taiwan " appears in the
        // list.
        if (!codes.empty())
            books.push_back(book + codes);
    }
    return Listed(books);
}

std::string LevelText(const dictionary::Tgh& tgh)
{
    constexpr std::array<const char*, 3> kLevels{"一级", "二级", "三级"};
    // Levels count from 1, so level 1 reads entry 0. Any level outside 1 to 3 makes at() throw; 0
    // becomes a huge index after the cast.
    return kLevels.at(static_cast<std::size_t>(tgh.level - 1));
}

std::string TghText(const dictionary::Facts& facts)
{
    return facts.tgh ? LevelText(*facts.tgh) + ' ' + std::to_string(facts.tgh->number) : std::string();
}

std::vector<codepage::GridCharacter> Select(const dictionary::Selection& selection, codepage::Charset charset)
{
    // The whole set takes one conversion, and only the matches are kept.
    const std::string utf8 = codepage::FromCp936(codepage::DoubleBytePairs(charset));
    std::vector<codepage::GridCharacter> selected;
    const auto length = static_cast<int32_t>(utf8.size());
    // NextCharacter moves i past the character it reads, so the loop has no step of its own. The
    // start is kept to cut out the same bytes: a three-byte hanzi at 0 leaves i at 3 and gives
    // substr(0, 3).
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        const auto c = static_cast<char32_t>(codepage::NextCharacter(utf8.data(), i, length));
        if (c != kUnmapped && selection.Matches(c))
            selected.push_back({c, utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start))});
    }
    return selected;
}

} // namespace quwei::character
