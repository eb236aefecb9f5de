// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// How often hanzi, alone and in pairs, occur in real Chinese text, simplified and traditional:
// costs in bits (-log2 of the probability), from a table built into the program from jieba's
// word counts and Unihan.
namespace quwei::dictionary {

// The cost of the character among all hanzi; nothing for a character the model does not know.
std::optional<double> CharacterCost(char32_t c);
// The cost of `second` right after `first` within a word; nothing for a pair seldom or never
// seen so.
std::optional<double> PairCost(char32_t first, char32_t second);

namespace model {
// The characters in order of code point, each with its cost in quarter bits; the pairs as
// (index of the first << 16 | index of the second) in order, each with its cost in quarter bits.
extern const std::size_t kCharacterCount;
extern const std::size_t kPairCount;
extern const char32_t kCharacters[];
extern const std::uint8_t kCharacterCosts[];
extern const std::uint32_t kPairs[];
extern const std::uint8_t kPairCosts[];
} // namespace model

} // namespace quwei::dictionary
