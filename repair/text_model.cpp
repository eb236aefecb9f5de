// SPDX-License-Identifier: MIT
#include "repair/text_model.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "dictionary/model.h"
#include "repair/scorer.h"

namespace quwei::repair {
namespace {

// Printable ASCII and the tab, as kAsciiCost weighs them.
bool IsAscii(char32_t c) { return (c >= 0x20 && c < 0x7F) || c == U'\t'; }

constexpr bool IsRow(char32_t c) { return std::ranges::find(kPunctuation, c, &PunctuationRow::c) != kPunctuation.end(); }

// Each sign is of the Basic Multilingual Plane, where the rows are looked up, and each that opens
// is a row of its own, so that a character of no row opens and closes nothing.
static_assert(std::ranges::all_of(kPunctuation, [](const PunctuationRow& row) {
    return row.c < 0x10000 && (row.opens == 0 || IsRow(row.opens));
}));

constexpr std::uint8_t kNoRow = 0xFF;
static_assert(kPunctuation.size() < kNoRow);

const PunctuationRow* PunctuationOf(char32_t c)
{
    // The beam asks for the row of thousands of characters a line, most of them in none: each
    // character's place among the rows, kNoRow for most.
    static const std::vector<std::uint8_t> rows = [] {
        std::vector<std::uint8_t> found(0x10000, kNoRow);
        for (std::size_t i = 0; i < kPunctuation.size(); ++i)
            found[kPunctuation[i].c] = static_cast<std::uint8_t>(i);
        return found;
    }();
    return c < rows.size() && rows[c] != kNoRow ? &kPunctuation[rows[c]] : nullptr;
}

// Whether a sign `opens` stands in the text with no `closes` after it.
bool OpenIn(std::u32string_view before, char32_t opens, char32_t closes)
{
    const std::size_t opened = before.rfind(opens);
    return opened != std::u32string_view::npos && before.find(closes, opened) == std::u32string_view::npos;
}

// Whether ASCII `c` beside a hanzi may be, or lead to, a name: not the punctuation that ends a
// clause or opens and closes an aside, as in 模式(_M).
bool BesideName(char32_t c) { return IsAscii(c) && std::u32string_view(U"()[]{}:;,.!?").find(c) == std::u32string_view::npos; }

// What a hanzi after ASCII costs more for the words that follow a name, as KnownCost weighs it.
double AfterName(char32_t previous, char32_t c, Place place)
{
    return BesideName(previous) && !place.last ? kAsciiAsWord * dictionary::AfterAsciiCost(c) : 0;
}

// The cost of `c` as CostAfter weighs it; nothing for a character the model does not know.
std::optional<double> KnownCost(char32_t previous, char32_t c, std::u32string_view before, Place place,
                                const TextCache* cache)
{
    // A line ends the word it ends with. A word that a name's part of speech makes likelier after
    // ASCII leads on to the next (%s 和 %s): at a line's end none follows, and 傳送給 shell。 ends
    // with its full stop.
    if (const std::optional<double> hanzi = dictionary::HanziCost(before, c))
        return (cache ? cache->Mixed(previous, c, *hanzi) : *hanzi) + (place.last ? dictionary::WordEndCost(before, c) : 0) +
               AfterName(previous, c, place);
    const PunctuationRow* row = PunctuationOf(c);
    if (!row && !IsAscii(c))
        return std::nullopt;
    // Whatever else follows a hanzi ends its word.
    const double ended = dictionary::WordEndCost(before);
    if (row) {
        const double alone = row->opens == 0                  ? row->cost
                             : OpenIn(before, row->opens, c) ? kOpenedClose
                                                             : row->cost + kUnopenedClose;
        return ended + alone + (place.first ? row->first : 0) + (place.last ? row->last : 0);
    }
    const PunctuationRow* sign = PunctuationOf(previous);
    return ended + kAsciiCost + (sign ? sign->asciiAfter : 0) +
           (BesideName(c) ? kAsciiAsWord * dictionary::BeforeAsciiCost(previous) : 0);
}

Form FormByRegions(char32_t c)
{
    const Region gb = RegionOf(c, false);
    const Region big5 = RegionOf(c, true);
    const bool inGb = gb == Region::Gb2312Level1 || gb == Region::Gb2312Level2;
    const bool inBig5 = big5 == Region::Big5Common || big5 == Region::Big5LessCommon;
    return inGb == inBig5 ? Form::Either : inGb ? Form::Simplified : Form::Traditional;
}

} // namespace

Form FormOf(char32_t c)
{
    // The beam weighs the form of every reading it makes: those of the Basic Multilingual Plane
    // are found once.
    static const std::vector<Form> forms = [] {
        std::vector<Form> found(0x10000);
        for (char32_t bmp = 0; bmp < found.size(); ++bmp)
            found[bmp] = FormByRegions(bmp);
        return found;
    }();
    return c < forms.size() ? forms[c] : FormByRegions(c);
}

double CostAfter(char32_t previous, char32_t c, std::u32string_view before, Place place, const TextCache* cache)
{
    return KnownCost(previous, c, before, place, cache).value_or(kUnknownCost);
}

std::optional<double> LeastCostAfter(char32_t previous, char32_t c, const dictionary::BackedOff& backedOff, Place place,
                                     const TextCache* cache)
{
    const std::optional<double> hanzi = backedOff.Cost(c);
    if (!hanzi)
        return std::nullopt;
    // A word's end costs nothing less than nothing.
    return (cache ? cache->Mixed(previous, c, *hanzi) : *hanzi) + AfterName(previous, c, place);
}

double CostAlone(char32_t c)
{
    if (const std::optional<double> hanzi = dictionary::HanziCostAlone(c))
        return *hanzi;
    if (const PunctuationRow* row = PunctuationOf(c))
        return row->cost;
    return IsAscii(c) ? kAsciiCost : kUnknownCost;
}

std::u32string KnownCharacters()
{
    std::u32string known(U"\t");
    for (char32_t c = 0x20; c < 0x7F; ++c)
        known.push_back(c);
    for (const PunctuationRow& row : kPunctuation)
        known.push_back(row.c);
    const std::span<const char32_t> hanzi = dictionary::ModelHanzi();
    return known.append(hanzi.begin(), hanzi.end());
}

OpenSigns OpenAfter(OpenSigns open, char32_t c)
{
    if (!PunctuationOf(c))
        return open;
    for (std::size_t i = 0; i < kPunctuation.size(); ++i) {
        const PunctuationRow& row = kPunctuation[i];
        const OpenSigns bit = OpenSigns{1} << i;
        if (row.opens != 0 && c == row.opens)
            open |= bit;
        else if (row.opens != 0 && c == row.c)
            open &= ~bit;
    }
    return open;
}

std::optional<double> MeanCost(std::u16string_view utf16)
{
    std::u32string line;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const bool pair = utf16[i] >= 0xD800 && utf16[i] < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
                          utf16[i + 1] < 0xE000;
        line += pair ? 0x10000 + ((char32_t{utf16[i]} - 0xD800) << 10) + (utf16[i + 1] - 0xDC00) : char32_t{utf16[i]};
        i += pair ? 1 : 0;
    }
    double cost = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const std::optional<double> one = KnownCost(i == 0 ? 0 : line[i - 1], line[i], line.substr(0, i),
                                                    {.first = i == 0, .last = i + 1 == line.size()}, nullptr);
        if (!one)
            return std::nullopt;
        cost += *one;
    }
    return line.empty() ? 0 : cost / static_cast<double>(line.size());
}

} // namespace quwei::repair
