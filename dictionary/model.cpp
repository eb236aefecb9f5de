// SPDX-License-Identifier: MIT
#include "dictionary/model.h"

#include <algorithm>
#include <span>

namespace quwei::dictionary {
namespace {

constexpr double kStepsPerBit = 4;

std::optional<std::size_t> IndexOf(char32_t c)
{
    const std::span<const char32_t> characters(model::kCharacters, model::kCharacterCount);
    const auto found = std::ranges::lower_bound(characters, c);
    if (found == characters.end() || *found != c)
        return std::nullopt;
    return static_cast<std::size_t>(found - characters.begin());
}

} // namespace

std::optional<double> CharacterCost(char32_t c)
{
    const std::optional<std::size_t> index = IndexOf(c);
    if (!index)
        return std::nullopt;
    return model::kCharacterCosts[*index] / kStepsPerBit;
}

std::optional<double> PairCost(char32_t first, char32_t second)
{
    const std::optional<std::size_t> a = IndexOf(first);
    const std::optional<std::size_t> b = a ? IndexOf(second) : std::nullopt;
    if (!b)
        return std::nullopt;
    const auto key = static_cast<std::uint32_t>(*a << 16 | *b);
    const std::span<const std::uint32_t> pairs(model::kPairs, model::kPairCount);
    const auto found = std::ranges::lower_bound(pairs, key);
    if (found == pairs.end() || *found != key)
        return std::nullopt;
    return model::kPairCosts[found - pairs.begin()] / kStepsPerBit;
}

} // namespace quwei::dictionary
