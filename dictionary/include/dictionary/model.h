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
// WordEndCost of `before` and the hanzi `c` after it, found from what weighing `c` after `before`
// found: the beam weighs a line's last character and its word's end there one after the other.
double WordEndCost(std::u32string_view before, char32_t c);

namespace model {
// The strings of hanzi kept, as a tree whose root is the empty string, its nodes breadth first:
// node n's children, those of its strings one hanzi longer, are nodes kFirstChild[n] to
// kFirstChild[n + 1] (for the kInnerCount nodes shorter than the longest string), sorted by
// their last hanzi. A hanzi is named by its place in kHanzi, the code points of the root's
// children; one of those from kHanzi[0] to the end of the Basic Multilingual Plane is
// kDenseIds[its code point - kHanzi[0]], kNoId where none. Of each node: its last hanzi (kHanziOf), the cost of that hanzi after the others
// (kCosts, kNotKept for a node kept only as the start of longer strings), and for an inner node
// the cost passed on to the shorter context when a hanzi after it is not kept (kPassedOn), both
// in quarter bits.
extern const std::uint8_t kNotKept;
extern const std::uint32_t kHanziCount;
extern const std::uint32_t kInnerCount;
extern const char32_t kHanzi[];
extern const std::uint16_t kNoId;
extern const std::uint32_t kDenseCount;
extern const std::uint16_t kDenseIds[];
extern const std::uint32_t kFirstChild[];
extern const std::uint16_t kHanziOf[];
extern const std::uint8_t kCosts[];
extern const std::uint8_t kPassedOn[];
} // namespace model

} // namespace quwei::dictionary
