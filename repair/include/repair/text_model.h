// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "repair/text_cache.h"

namespace quwei::dictionary {
class BackedOff;
}

// How likely a character is in real Chinese text beside its neighbours, in bits: what ranks the
// characters that lost bytes could have been. Hanzi are weighed by the dictionary's model of
// jieba's words, up to three hanzi of context; punctuation and symbols, which word counts hold
// none of, by the rows below.
namespace quwei::repair {

struct PunctuationRow {
    char32_t c;
    double cost; // bits: -log2 of its share of the characters of Chinese prose
    char32_t opens;     // for a closing sign, the sign that opens it
    double first;       // bits more when it starts a line: a sign that follows a clause cannot
    double last;        // bits more when it ends one: a sign that leads to more seldom does
    double asciiAfter;  // bits more for ASCII right after it than after a hanzi: a value or a
                        // name follows a colon or an opening sign, seldom a full stop
    std::string_view reason;
};

// Shares as counted in Chinese prose and in the messages of programs (Debian's catalogues), rounded
// to a bit.
inline constexpr std::array<PunctuationRow, 24> kPunctuation{{
    {U'，', 4, 0, 12, 8, 0, "the comma: about one character in sixteen; it ends a clause, never a line"},
    {U'。', 5, 0, 12, 0, 1, "the full stop: one sentence in two or three clauses, and the end of most lines; ASCII follows it half as often as a hanzi"},
    {U'、', 8, 0, 12, 10, -3, "the enumeration comma: lists within a clause, in messages mostly of names; 9.2 and 9.5 bits of the catalogues' characters other than ASCII, where it had 7 and stood for hanzi that had lost bytes, and 9 took lists' commas from lines of GBK and Shift_JIS"},
    {U'：', 5, 0, 12, 2, -3, "the colon: in messages as common as the comma, before each value (ASCII follows it half the time), and at the end of a prompt, though fewer lines end with it than with a full stop"},
    {U'“', 8, 0, 0, 10, -4, "quotation marks open as often as they close; in messages mostly around a name or a value"},
    {U'”', 8, U'“', 12, 0, 0, "a quotation closes one opened"},
    {U'（', 8, 0, 0, 10, -2, "full-width parentheses, as often as quotation marks in messages; a third of them around ASCII"},
    {U'）', 8, U'（', 12, 0, 2, "a parenthesis closes one opened, and is seldom followed by ASCII"},
    {U'《', 9, 0, 0, 10, 0, "titles of works"},
    {U'》', 9, U'《', 12, 0, 0, "a title closes one opened"},
    {U'「', 9, 0, 0, 10, 0, "traditional text's quotation marks"},
    {U'」', 9, U'「', 12, 0, 0, "a quotation closes one opened"},
    {U'；', 9, 0, 12, 4, 0, "the semicolon, rarer than the colon"},
    {U'？', 9, 0, 12, 0, -2, "questions are few in messages; a third of them go on with a choice in ASCII"},
    {U'！', 9, 0, 12, 0, 0, "exclamations are as few"},
    {U'…', 9, 0, 4, 0, -2, "the ellipsis, in menus and in prose, often before a name"},
    {U'—', 10, 0, 4, 4, -2, "the dash, written twice, often before a name"},
    {U'‘', 10, 0, 0, 10, -4, "single quotation marks, in messages around a name, a quarter as often as double"},
    {U'’', 10, U'‘', 12, 0, 0, "a single quotation closes one opened"},
    {U'·', 11, 0, 12, 12, 0, "the middle dot of foreign names, between two of their parts"},
    {U'【', 11, 0, 0, 10, 0, "lenticular brackets, for headings"},
    {U'】', 11, U'【', 12, 0, 0, "a heading's bracket closes one opened"},
    {U'『', 12, 0, 0, 10, 0, "quotation marks within quotation marks"},
    {U'』', 12, U'『', 12, 0, 0, "an inner quotation closes one opened"},
}};

// What a closing sign costs more when nothing before it opened it: a bracket seldom closes
// alone, so that 。 is taken over 】 wherever no 【 came first.
inline constexpr double kUnopenedClose = 12;
// What a closing sign costs when its opener stands open before it: the sign most likely to come.
inline constexpr double kOpenedClose = 2;
// A character that is neither a hanzi the model knows, nor punctuation above, nor ASCII: rarer
// than a hanzi of GB 2312's level 2, whose floor is about 25 bits.
inline constexpr double kUnknownCost = 30;
// Printable ASCII amid Chinese text: digits, Latin words and their punctuation; and the tab, which
// lines up the columns of help texts and tables.
inline constexpr double kAsciiCost = 8;
// How much the parts of speech beside ASCII weigh (dictionary::BeforeAsciiCost), in times their
// bits: jieba's model of them is of prose, where the words that stand for ASCII's names and values
// are a few of many, while in messages nearly all ASCII is such a name. Two to four times take
// more lines right than once; five, fewer again.
inline constexpr double kAsciiAsWord = 3;

// A hanzi written in the other form than the rest of its line, simplified amid traditional or
// the other way: a text is written in one form, and jieba's counts, given both forms, cannot
// tell which.
inline constexpr double kOtherForm = 10;

// Which form a hanzi is written in only: GB 2312 holds the simplified, Big5 the traditional.
enum class Form : std::int8_t { Traditional = -1, Either = 0, Simplified = 1 };
Form FormOf(char32_t c);

// Where in its line a character stands, for the signs that seldom start or end one.
struct Place {
    bool first = false;
    bool last = false;
};

// The cost of `c` after `before`, the text before it in its line, whose last character is
// `previous`: a hanzi by up to three hanzi before it, a closing sign by whether its opener stands
// open, and what follows a hanzi other than a hanzi by whether the hanzi's word may end there;
// a hanzi's own cost mixed with what `cache` has seen of the text before the line, where given.
double CostAfter(char32_t previous, char32_t c, std::u32string_view before, Place place = {},
                 const TextCache* cache = nullptr);
// What CostAfter gives the hanzi `c` after the text of `backedOff` at least: all but what the
// word's end costs at the line's end. Nothing for a hanzi a kept string of the text leads to, or
// a character other than the model's hanzi, which the caller weighs.
std::optional<double> LeastCostAfter(char32_t previous, char32_t c, const dictionary::BackedOff& backedOff, Place place,
                                     const TextCache* cache = nullptr);

// What `c` costs with nothing known of the text about it: a hanzi by its own count, a sign by
// its row's share of the text, as if what it closes stood open. What ranks the characters to
// weigh first where there are too many to weigh them all.
double CostAlone(char32_t c);

// The characters CostAlone weighs below kUnknownCost: ASCII, the signs above, the model's hanzi.
std::u32string KnownCharacters();

// Which closing signs stand opened in a text, a bit for each row of kPunctuation: what CostAfter
// reads of the text before a character besides the last hanzi, so that two readings alike in
// both weigh whatever follows alike.
using OpenSigns = std::uint32_t;
static_assert(kPunctuation.size() <= 32);
// The signs open after `c`, where `open` were before it.
OpenSigns OpenAfter(OpenSigns open, char32_t c);

// The mean cost of the line's characters, each after its neighbour before it; nothing when it
// holds a character the model does not know, such as kana, hangul or Cyrillic, whose text it
// cannot judge.
std::optional<double> MeanCost(std::u16string_view line);

} // namespace quwei::repair
