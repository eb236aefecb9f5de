// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Finding characters by how they sound and how they are written, as Unihan files them.
namespace quwei::dictionary {

// A pinyin syllable without its tone, ü written v, and the tone: 1 to 4, 0 for the neutral tone,
// nothing for any.
struct Syllable {
    std::string letters;
    std::optional<int> tone;
};

// A syllable with a tone mark (zhōng), a tone number (zhong1, 5 or 0 for the neutral tone) or no
// tone (zhong); ü as ü, v or u:. Nothing when the text is not of that form.
std::optional<Syllable> ReadSyllable(std::string_view text);

struct RadicalNumber {
    int radical; // 1 to 214
    bool simplified;
};

// A radical's number, with ' for the simplified form (120'), the radical's character (⼝) or the
// ideograph it stands for (口).
std::optional<RadicalNumber> ReadRadical(std::string_view text);

// A number of strokes, 0 to 99: one or two digits.
std::optional<int> ReadStrokes(std::string_view text);

// A telegraph code: four digits, as 1728.
std::optional<int> ReadTelegraph(std::string_view text);

// What a look-up asks; each part given narrows it. Strokes with a radical are the strokes beyond
// it, alone the total strokes.
struct Query {
    std::optional<Syllable> syllable;
    std::optional<RadicalNumber> radical;
    std::optional<int> strokes;
    std::optional<int> telegraph;
};

class Selection {
public:
    explicit Selection(const Query& query);
    // Whether any Mandarin reading is the syllable, any telegraph code of the mainland or Taiwan
    // is the code, and any kRSUnicode value (or, without a radical, the total strokes) matches.
    bool Matches(char32_t c) const;

private:
    Query query_;
    std::vector<bool> readings_; // by the readings' numbers in the table
};

} // namespace quwei::dictionary
