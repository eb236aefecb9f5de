// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <string_view>

// How likely a character is in real Chinese text beside its neighbours, in bits: what ranks the
// characters that lost bytes could have been. Hanzi are weighed by the dictionary's model of
// word counts; punctuation and symbols, which word counts hold none of, by the rows below.
namespace quwei::repair {

struct PunctuationRow {
    char32_t c;
    double cost; // bits: -log2 of its share of the characters of Chinese prose
    char32_t opens = 0; // for a closing sign, the sign that opens it
    std::string_view reason;
};

// Shares as counted in Chinese prose and in the messages of programs, rounded to a bit.
inline constexpr std::array<PunctuationRow, 22> kPunctuation{{
    {U'，', 4, 0, "the comma: about one character in sixteen"},
    {U'。', 5, 0, "the full stop: one sentence in two or three clauses"},
    {U'、', 7, 0, "the enumeration comma: lists within a clause"},
    {U'：', 7, 0, "the colon: before each message's value"},
    {U'“', 8, 0, "quotation marks open as often as they close"},
    {U'”', 8, U'“', "a quotation closes one opened"},
    {U'（', 8, 0, "full-width parentheses, as often as quotation marks in messages"},
    {U'）', 8, U'（', "a parenthesis closes one opened"},
    {U'《', 9, 0, "titles of works"},
    {U'》', 9, U'《', "a title closes one opened"},
    {U'「', 9, 0, "traditional text's quotation marks"},
    {U'」', 9, U'「', "a quotation closes one opened"},
    {U'；', 9, 0, "the semicolon, rarer than the colon"},
    {U'？', 9, 0, "questions are few in messages"},
    {U'！', 9, 0, "exclamations are as few"},
    {U'…', 9, 0, "the ellipsis, in menus and in prose"},
    {U'—', 10, 0, "the dash, written twice"},
    {U'·', 11, 0, "the middle dot of foreign names"},
    {U'【', 11, 0, "lenticular brackets, for headings"},
    {U'】', 11, U'【', "a heading's bracket closes one opened"},
    {U'『', 12, 0, "quotation marks within quotation marks"},
    {U'』', 12, U'『', "an inner quotation closes one opened"},
}};

// What a closing sign costs more when nothing before it opened it: a bracket seldom closes
// alone, so that 。 is taken over 】 wherever no 【 came first.
inline constexpr double kUnopenedClose = 12;
// A character that is neither a hanzi the model knows, nor punctuation above, nor ASCII: rarer
// than a hanzi of GB 2312's level 2, whose floor is about 25 bits.
inline constexpr double kUnknownCost = 30;
// Printable ASCII amid Chinese text: digits, Latin words and their punctuation.
inline constexpr double kAsciiCost = 8;
// The share of pairs within a word among all pairs of neighbours: the rest cross a word's
// boundary, where the model's pairs say nothing. A word holds about two hanzi.
inline constexpr double kWithinWord = 0.5;

// The cost of `c` after `previous`; a closing sign looks for its opener in the text before it.
double CostAfter(char32_t previous, char32_t c, std::u32string_view before);

} // namespace quwei::repair
