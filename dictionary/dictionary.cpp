// SPDX-License-Identifier: MIT
#include "dictionary/dictionary.h"

#include <cstdio>

#include "entry.h"

namespace quwei::dictionary {
namespace {

using entry::Bytes;

// Gathers what the built-in table holds on one character into a Facts value. FactsOf finds the
// character's entry, takes radicals and strokes from tables of their own, then walks the entry's
// variable-length facts in the blob. One Bytes cursor is passed by reference through all the part
// readers. Each reader must consume exactly its part's bytes, because the next one starts where it
// stops.
constexpr int kLettersOfCangjie = 5;
constexpr std::uint32_t kFourCornerDigits = 11; // the fifth digit + 1, or 0 for none
// The 2013 table numbers its first level, then its second, then its third.
constexpr int kLastOfFirstLevel = 3500;
constexpr int kLastOfSecondLevel = 6500;

RadicalStrokes RadicalOf(std::uint16_t radical, int residual)
{
    // The low bit marks the simplified form and the rest is the number, so 241 is 120' and 240 is
    // plain 120. The number must be at least 1, since it indexes kRadicals less one.
    const int number = radical >> 1;
    const bool simplified = radical & 1;
    char32_t ideograph = table::kRadicals[static_cast<std::size_t>(number - 1)].ideograph;
    if (simplified) {
        // If no simplified form is listed, the ideograph of the full radical stays.
        for (const table::SimplifiedRadical& form : table::kSimplifiedRadicals) {
            if (form.number == static_cast<std::uint32_t>(number))
                ideograph = form.ideograph;
        }
    }
    return {number, simplified, residual, ideograph};
}

std::vector<RadicalStrokes> RadicalsOf(entry::Entry at)
{
    std::vector<RadicalStrokes> radicals;
    const entry::Radical main = entry::MainRadical(at);
    // Zero means the entry has no radical; going on would index kRadicals below its start.
    if (main.radical == 0)
        return radicals;
    radicals.push_back(RadicalOf(main.radical, main.residual));
    // These values still carry the table's bias, which MainRadical has already taken off the first
    // one.
    for (const table::MoreRadicalStrokes& value : entry::MoreRadicals(at))
        radicals.push_back(RadicalOf(value.radical, value.residual - table::kResidualBias));
    return radicals;
}

std::vector<std::string> Syllables(Bytes& bytes, std::span<const unsigned char> text, std::span<const std::uint32_t> starts)
{
    // A count byte comes first, then that many numbers of one or two bytes, each naming a text in
    // the pool.
    std::vector<std::string> syllables(bytes.Byte());
    for (std::string& syllable : syllables)
        syllable = entry::PoolText(text, starts, bytes.Small());
    return syllables;
}

std::string Cangjie(Bytes& bytes)
{
    // Five bits a letter, the first letter lowest, with 1 for A and 0 ending the code. For example
    // 65 is 1 + 2 * 32, which gives "AB".
    std::uint32_t packed = bytes.LittleEndian(4);
    std::string letters;
    for (int i = 0; i < kLettersOfCangjie && (packed & 0x1F) != 0; ++i, packed >>= 5)
        letters += static_cast<char>('A' - 1 + (packed & 0x1F));
    return letters;
}

std::string FourCorner(Bytes& bytes)
{
    std::string codes;
    for (std::uint8_t n = bytes.Byte(); n > 0; --n) {
        // Three bytes hold corners * 11 + extra. For 5000.6 that is 55007: dividing by 11 gives
        // 5000, and the remainder 7 is the fifth digit 6 plus one. A remainder of 0 leaves out the
        // point and the digit.
        const std::uint32_t packed = bytes.LittleEndian(3);
        const unsigned corners = packed / kFourCornerDigits;
        const unsigned extra = packed % kFourCornerDigits;
        char code[24];
        const int length = extra != 0 ? std::snprintf(code, sizeof code, "%04u.%u", corners, extra - 1)
                                      : std::snprintf(code, sizeof code, "%04u", corners);
        if (!codes.empty())
            codes += ' ';
        codes.append(code, static_cast<std::size_t>(length));
    }
    return codes;
}

std::string TelegraphCodes(Bytes& bytes)
{
    std::string codes;
    for (std::uint8_t n = bytes.Byte(); n > 0; --n) {
        char code[16];
        // Padding to four digits keeps leading zeros, so 28 becomes "0028".
        const int length = std::snprintf(code, sizeof code, "%04u", static_cast<unsigned>(bytes.LittleEndian(2)));
        if (!codes.empty())
            codes += ' ';
        codes.append(code, static_cast<std::size_t>(length));
    }
    return codes;
}

Tgh TghOf(Bytes& bytes)
{
    const auto number = static_cast<int>(bytes.LittleEndian(2));
    // The level is not stored but follows from the number: 3500 is level 1, 3501 level 2 and 6501
    // level 3.
    return {number <= kLastOfFirstLevel ? 1 : number <= kLastOfSecondLevel ? 2 : 3, number};
}

void ReadMore(Bytes& bytes, Facts& facts)
{
    // Reading it moves the cursor on to the mask; SkipPart uses the same byte to pass over the
    // whole part.
    bytes.Byte(); // the length, for skipping
    const std::uint8_t mask = bytes.Byte();
    if (mask & table::kMainlandTelegraph)
        facts.telegraph.mainland = TelegraphCodes(bytes);
    if (mask & table::kTaiwanTelegraph)
        facts.telegraph.taiwan = TelegraphCodes(bytes);
    // Must come after the mainland codes are read, as it copies them instead of reading bytes of
    // its own.
    if (mask & table::kTaiwanAsMainland)
        facts.telegraph.taiwan = facts.telegraph.mainland;
    if (mask & table::kTgh)
        facts.tgh = TghOf(bytes);
}

std::string Definition(Bytes& bytes)
{
    const std::uint32_t length = bytes.Leb128();
    // The length counts bytes, not tokens, and runs from just after itself, so the end can be
    // taken only once Leb128 has moved the cursor.
    const std::uint8_t* const end = bytes.At() + length;
    std::string definition;
    while (bytes.At() < end)
        definition += entry::PoolText(table::kTokenText, table::kTokenStarts, bytes.Small());
    return definition;
}

std::vector<char32_t> Variants(Bytes& bytes)
{
    std::vector<char32_t> variants(bytes.Byte());
    // Three bytes are enough for any code point, the highest being U+10FFFF.
    for (char32_t& variant : variants)
        variant = bytes.LittleEndian(3);
    return variants;
}

void ReadPart(table::Part part, Bytes& bytes, Facts& facts)
{
    // The layout read for each part has to agree with what SkipPart passes over; a change to one
    // needs the same change to the other.
    switch (part) {
    case table::kPinyin:
        facts.pinyin = Syllables(bytes, table::kPinyinText, table::kPinyinStarts);
        return;
    case table::kJyutping:
        facts.jyutping = Syllables(bytes, table::kJyutpingText, table::kJyutpingStarts);
        return;
    case table::kCangjie:
        facts.cangjie = Cangjie(bytes);
        return;
    case table::kFourCorner:
        facts.fourCorner = FourCorner(bytes);
        return;
    case table::kDefinition:
        facts.definition = Definition(bytes);
        return;
    case table::kTraditional:
        facts.traditional = Variants(bytes);
        return;
    case table::kSimplified:
        facts.simplified = Variants(bytes);
        return;
    case table::kMore:
        ReadMore(bytes, facts);
        return;
    }
}

} // namespace

std::string RadicalStrokes::Number() const { return std::to_string(radical) + (simplified ? "'" : ""); }

Facts FactsOf(char32_t c)
{
    Facts facts;
    const std::optional<entry::Entry> at = entry::EntryOf(c);
    // A character outside the table gives empty facts rather than an error.
    if (!at)
        return facts;
    facts.radicals = RadicalsOf(*at);
    facts.strokes = entry::TotalStrokes(*at);
    if (std::optional<Bytes> bytes = entry::FactsAt(*at)) {
        const std::uint8_t mask = bytes->Byte();
        // Parts lie in the blob in ascending order of their mask bits, so they must be read in
        // that order. The counter is wider than the mask: with bit 0x80 set it goes on to 0x100
        // and ends the loop, where a byte would wrap to 0 and never end.
        for (unsigned part = 1; part <= mask; part <<= 1) {
            if (mask & part)
                ReadPart(static_cast<table::Part>(part), *bytes, facts);
        }
    }
    return facts;
}

} // namespace quwei::dictionary
