// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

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

// What a word's ending with the hanzi `c` costs more, in bits, where ASCII follows than where any
// word does, and what starting one with it costs more after ASCII: ASCII in a program's messages
// stands for a name, a value or a number, which some words lead to and follow more often than
// others. Negative where likelier; 0 for a character the model does not know.
double BeforeAsciiCost(char32_t c);
double AfterAsciiCost(char32_t c);

// What HanziCost gives the hanzi after a text that no kept string of its end leads to: what
// that end passes on, the word's boundary and the hanzi alone. Of the hanzi that lost bytes leave
// open, thousands a place, most are of those: found without the model's look-ups.
class BackedOff {
public:
    explicit BackedOff(std::u32string_view before);
    // HanziCost of `c` after the text; nothing where a kept string of its end leads to `c`, which
    // only HanziCost weighs, or for a character the model does not know.
    std::optional<double> Cost(char32_t c) const;

private:
    unsigned steps_ = 0;
    std::uint32_t last_; // the place of the text's last hanzi among the model's, or none
    std::vector<std::uint64_t> leadsTo_; // a bit for each hanzi of the model, by its place
};

// The cost of `c` with no hanzi known before it; nothing for a character the model does not know.
std::optional<double> HanziCostAlone(char32_t c);

// The hanzi the model knows, in order of code point.
std::span<const char32_t> ModelHanzi();

namespace model {
// The strings of hanzi kept, as a tree whose root is the empty string, its nodes breadth first:
// node n's children, those of its strings one hanzi longer, are nodes kFirstChild[n] to
// kFirstChild[n + 1] (for the kInnerCount nodes shorter than the longest string), sorted by
// their last hanzi. A hanzi is named by its place in kHanzi, the code points of the root's
// children; one of those from kHanzi[0] to the end of the Basic Multilingual Plane is
// kDenseIds[its code point - kHanzi[0]], kNoId where none. Of each node: its last hanzi (kHanziOf), the cost of that hanzi after the others
// (kCosts, kNotKept for a node kept only as the start of longer strings), and for an inner node
// the cost passed on to the shorter context when a hanzi after it is not kept (kPassedOn), both
// in quarter bits. Of each hanzi, by its place in kHanzi: its cost with no context kept, in 256ths
// of a bit (kHanziCosts), BeforeAsciiCost and AfterAsciiCost in quarter bits (kBeforeAscii,
// kAfterAscii), and the classes of the words it ends and starts (kEndClass, kStartClass, below
// kClassCount). kAcross[end class * kClassCount + start class] is what a hanzi of the start class
// costs more, in quarter bits, after one of the end class where no string of the two is kept.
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
extern const std::uint16_t kHanziCosts[];
extern const std::int8_t kBeforeAscii[];
extern const std::int8_t kAfterAscii[];
extern const std::uint32_t kClassCount;
extern const std::uint8_t kEndClass[];
extern const std::uint8_t kStartClass[];
extern const std::int8_t kAcross[];
} // namespace model

} // namespace quwei::dictionary
