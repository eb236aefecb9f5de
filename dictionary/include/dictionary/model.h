// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// How likely a hanzi is in real Chinese text, simplified and traditional, after the hanzi before
// it: costs in bits (-log2 of the probability), from a table built into the program from jieba's
// word counts and Unihan.
namespace quwei::dictionary {

// The longest run of hanzi before a character that its cost reads.
inline constexpr std::size_t kModelContext = 3;

// The cost of `c` after `before`, of which the last kModelContext characters are read (a string
// that holds a character other than a hanzi is in no word, and leaves `c` to the shorter
// context); nothing for a character the model does not know.
std::optional<double> HanziCost(std::u32string_view before, char32_t c);

// The cost of a word's ending after `text`, whose last kModelContext characters are read: what a
// character other than a hanzi costs more after it; 0 where no hanzi ends the text.
double WordEndCost(std::u32string_view text);

namespace model {
// Each string of hanzi kept, by its key (FNV-1a over its code points) in order: the cost of its
// last hanzi after the others, and the cost passed on to the shorter context when a hanzi after
// it is not kept, both in quarter bits. A string's search starts at kBuckets[its key's top
// kBucketBits bits] and ends before the next bucket's.
extern const unsigned kBucketBits;
extern const std::uint32_t kBuckets[];
extern const std::uint32_t kKeys[];
extern const std::uint8_t kCosts[];
extern const std::uint8_t kPassedOn[];
} // namespace model

} // namespace quwei::dictionary
