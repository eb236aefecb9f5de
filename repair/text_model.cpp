// SPDX-License-Identifier: MIT
#include "repair/text_model.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "dictionary/model.h"

namespace quwei::repair {
namespace {

const PunctuationRow* PunctuationOf(char32_t c)
{
    const auto found = std::ranges::find(kPunctuation, c, &PunctuationRow::c);
    return found == kPunctuation.end() ? nullptr : &*found;
}

// Whether a sign `opens` stands in the text with no `closes` after it.
bool OpenIn(std::u32string_view before, char32_t opens, char32_t closes)
{
    const std::size_t opened = before.rfind(opens);
    return opened != std::u32string_view::npos && before.find(closes, opened) == std::u32string_view::npos;
}

} // namespace

double CostAfter(char32_t previous, char32_t c, std::u32string_view before)
{
    if (const std::optional<double> alone = dictionary::CharacterCost(c)) {
        const std::optional<double> pair = dictionary::PairCost(previous, c);
        const double p = (1 - kWithinWord) * std::exp2(-*alone) + (pair ? kWithinWord * std::exp2(-*pair) : 0);
        return -std::log2(p);
    }
    if (const PunctuationRow* row = PunctuationOf(c))
        return row->cost + (row->opens != 0 && !OpenIn(before, row->opens, c) ? kUnopenedClose : 0);
    if (c >= 0x20 && c < 0x7F)
        return kAsciiCost;
    return kUnknownCost;
}

} // namespace quwei::repair
