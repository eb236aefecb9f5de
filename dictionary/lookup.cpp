// SPDX-License-Identifier: MIT
#include "dictionary/lookup.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "codepage/utf8.h"
#include "entry.h"

namespace quwei::dictionary {
namespace {

// Parses the text forms of a character search (pinyin syllable, radical, stroke count, telegraph
// code) and tests single characters against the resulting query. The parsers return nothing for
// text they cannot take. Selection does its text comparison once: the constructor checks the
// wanted syllable against the whole pool of pinyin readings and keeps a flag for each, and Matches
// looks a character's reading numbers up in those flags. All conditions set in the query must
// hold. An entry's facts are a packed byte sequence, so its fields must be read in their stored
// order.
constexpr int kRadicalCount = 214;
constexpr std::size_t kLongestSyllable = 6; // zhuang, shuang
// Two bytes in UTF-8, which is why ReadSyllable corrects the length of a syllable that holds it.
constexpr std::string_view kCircumflexE = "ê";

// A letter of pinyin with its tone mark: the letter (v for ü) and the tone.
struct Marked {
    char32_t c;
    const char* letter;
    int tone;
};

// Tone 0 here means that the character carries no tone mark, not the neutral tone: ReadLetters
// then leaves the tone open for a combining mark or a final digit.
constexpr std::array<Marked, 32> kMarked{{
    {U'ā', "a", 1}, {U'á', "a", 2}, {U'ǎ', "a", 3}, {U'à', "a", 4}, {U'ē', "e", 1}, {U'é', "e", 2},
    {U'ě', "e", 3}, {U'è', "e", 4}, {U'ī', "i", 1}, {U'í', "i", 2}, {U'ǐ', "i", 3}, {U'ì', "i", 4},
    {U'ō', "o", 1}, {U'ó', "o", 2}, {U'ǒ', "o", 3}, {U'ò', "o", 4}, {U'ū', "u", 1}, {U'ú', "u", 2},
    {U'ǔ', "u", 3}, {U'ù', "u", 4}, {U'ǖ', "v", 1}, {U'ǘ', "v", 2}, {U'ǚ', "v", 3}, {U'ǜ', "v", 4},
    {U'ü', "v", 0}, {U'ê', "ê", 0}, {U'ế', "ê", 2}, {U'ề', "ê", 4}, {U'ḿ', "m", 2}, {U'ń', "n", 2},
    {U'ň', "n", 3}, {U'ǹ', "n", 4},
}};

// The combining marks of the tones, as some readings carry them after the letter (m̄).
constexpr std::array<char32_t, 4> kToneMarks{0x0304, 0x0301, 0x030C, 0x0300};
constexpr char32_t kDiaeresis = 0x0308;

std::optional<char32_t> OnlyCharacter(std::string_view text)
{
    int32_t i = 0;
    const auto length = static_cast<int32_t>(text.size());
    if (length == 0)
        return std::nullopt;
    // The call moves i past the character, so i short of the length means that more text follows;
    // a negative result is ill-formed UTF-8.
    const UChar32 c = codepage::NextCharacter(text.data(), i, length);
    if (c < 0 || i != length)
        return std::nullopt;
    return static_cast<char32_t>(c);
}

// The syllable's letters and tone marks, with u: read as ü; false for anything else.
bool ReadLetters(std::string_view text, Syllable& syllable)
{
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = codepage::NextCharacter(text.data(), i, length);
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        // An ill-formed character is negative and becomes a huge value in the cast, so it matches
        // neither table and ends in the refusal below.
        const auto* const mark = std::ranges::find(kToneMarks, static_cast<char32_t>(c));
        const auto* const marked = std::ranges::find(kMarked, static_cast<char32_t>(c), &Marked::c);
        int tone = 0;
        if (c >= 'a' && c <= 'z') {
            syllable.letters += static_cast<char>(c);
        } else if (c == ':' && syllable.letters.ends_with('u')) {
            syllable.letters.back() = 'v';
        } else if (c == static_cast<UChar32>(kDiaeresis) && syllable.letters.ends_with('u')) {
            syllable.letters.back() = 'v';
        } else if (mark != kToneMarks.end() && !syllable.letters.empty()) {
            // The marks stand in tone order: U+030C has index 2 and gives tone 3.
            tone = static_cast<int>(mark - kToneMarks.begin()) + 1;
        } else if (marked != kMarked.end()) {
            syllable.letters += marked->letter;
            tone = marked->tone;
        } else {
            return false;
        }
        if (tone != 0) {
            // A syllable has one tone. The final digit is stored before the letters are read, so
            // "mā1" is refused here just as two marks are.
            if (syllable.tone)
                return false;
            syllable.tone = tone;
        }
    }
    return !syllable.letters.empty();
}

// Where Taiwan's codes are the mainland's, the mainland's stand for both.
bool HasTelegraphCode(entry::Entry at, int code)
{
    std::optional<entry::Bytes> bytes = entry::PartAt(at, table::kMore);
    if (!bytes)
        return false;
    bytes->Byte(); // the length, for skipping
    const std::uint8_t mask = bytes->Byte();
    bool has = false;
    for (const table::MorePart book : {table::kMainlandTelegraph, table::kTaiwanTelegraph}) {
        if (!(mask & book))
            continue;
        // The comparison stands before `|| has` so that the two bytes are consumed even after a
        // match; otherwise the next count would be read from the wrong place.
        for (std::uint8_t n = bytes->Byte(); n > 0; --n)
            has = static_cast<int>(bytes->LittleEndian(2)) == code || has;
    }
    return has;
}

bool MatchesRadical(RadicalNumber wanted, std::uint16_t radical)
{
    // The table's packed form: radical 149 is 298, and its simplified form 299, so neither matches
    // the other.
    return radical == (wanted.radical << 1 | (wanted.simplified ? 1 : 0));
}

// Empty text would give 0 and an overflow would go unnoticed; the callers rule out both by passing
// one to four characters.
std::optional<int> Digits(std::string_view text)
{
    if (text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

} // namespace

std::optional<Syllable> ReadSyllable(std::string_view text)
{
    Syllable syllable;
    if (!text.empty() && text.back() >= '0' && text.back() <= '5') {
        const int tone = text.back() - '0';
        // Both 0 and 5 mean the neutral tone, stored as 0. That differs from an unset tone, which
        // matches every tone.
        syllable.tone = tone == 5 ? 0 : tone;
        text.remove_suffix(1);
    }
    if (!ReadLetters(text, syllable))
        return std::nullopt;
    // ê counts as one letter.
    std::size_t letters = syllable.letters.size();
    if (syllable.letters.find(kCircumflexE) != std::string::npos)
        letters -= kCircumflexE.size() - 1;
    if (letters > kLongestSyllable)
        return std::nullopt;
    return syllable;
}

std::optional<RadicalNumber> ReadRadical(std::string_view text)
{
    const bool simplified = text.ends_with('\'');
    const std::string_view digits = simplified ? text.substr(0, text.size() - 1) : text;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Text that is a number is settled here, in range or not: "120'" is the simplified form of
    // radical 120, "215" is nothing. Other text is tried as a character.
    if (!digits.empty() && error == std::errc{} && end == digits.data() + digits.size())
        return number >= 1 && number <= kRadicalCount ? std::optional(RadicalNumber{number, simplified}) : std::nullopt;
    const std::optional<char32_t> c = OnlyCharacter(text);
    if (!c)
        return std::nullopt;
    // Radical n is stored at n - 1.
    for (std::size_t i = 0; i < table::kRadicals.size(); ++i) {
        if (table::kRadicals[i].radical == *c || table::kRadicals[i].ideograph == *c)
            return RadicalNumber{static_cast<int>(i) + 1, false};
    }
    for (const table::SimplifiedRadical& form : table::kSimplifiedRadicals) {
        if (form.radical == *c || form.ideograph == *c)
            return RadicalNumber{static_cast<int>(form.number), true};
    }
    return std::nullopt;
}

std::optional<int> ReadStrokes(std::string_view text)
{
    return text.empty() || text.size() > 2 ? std::nullopt : Digits(text);
}

std::optional<int> ReadTelegraph(std::string_view text) { return text.size() == 4 ? Digits(text) : std::nullopt; }

Selection::Selection(const Query& query) : query_(query)
{
    if (!query.syllable)
        return;
    // Sized only when a syllable is asked for; Matches reads the flags under the same condition.
    readings_.resize(table::kPinyinTones.size());
    for (std::uint32_t n = 0; n < readings_.size(); ++n) {
        readings_[n] = entry::PoolText(table::kPinyinKeyText, table::kPinyinKeyStarts, n) == query.syllable->letters &&
                       (!query.syllable->tone || *query.syllable->tone == table::kPinyinTones[n]);
    }
}

bool Selection::Matches(char32_t c) const
{
    const std::optional<entry::Entry> at = entry::EntryOf(c);
    if (!at)
        return false;
    if (query_.syllable) {
        std::optional<entry::Bytes> bytes = entry::FactsAt(*at);
        // Pinyin is the first part after the mask, so its count follows at once with nothing to
        // skip.
        if (!bytes || !(bytes->Byte() & table::kPinyin))
            return false;
        bool reads = false;
        // As with the telegraph codes, the number is read before `|| reads`, since a small number
        // may take one or two bytes.
        for (std::uint8_t n = bytes->Byte(); n > 0; --n)
            reads = readings_[bytes->Small()] || reads;
        if (!reads)
            return false;
    }
    if (query_.telegraph && !HasTelegraphCode(*at, *query_.telegraph))
        return false;
    if (query_.radical) {
        const entry::Radical main = entry::MainRadical(*at);
        const std::span<const table::MoreRadicalStrokes> more = entry::MoreRadicals(*at);
        // With a radical in the query, strokes means those beyond the radical, and both must fit
        // the same radical-residual pair, not one from each of two pairs.
        const auto matches = [&](std::uint16_t radical, int residual) {
            return MatchesRadical(*query_.radical, radical) && (!query_.strokes || *query_.strokes == residual);
        };
        return matches(main.radical, main.residual) ||
               std::ranges::any_of(more, [&](const table::MoreRadicalStrokes& value) {
                   // Stored residuals are biased by 8: a stored 11 is 3 strokes, a stored 7 is -1.
                   return matches(value.radical, value.residual - table::kResidualBias);
               });
    }
    // Without a radical, strokes means the character's total.
    return !query_.strokes || entry::TotalStrokes(*at) == query_.strokes;
}

} // namespace quwei::dictionary
