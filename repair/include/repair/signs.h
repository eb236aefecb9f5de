// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The signs that a text was decoded wrongly, each with its weight and why it has it, and the
// figures repair and detect weigh the scores with. A text's score is the sum, over the signs, of
// how many characters show each sign times its weight: 0 for text that looks wholly right.
namespace quwei::repair {

enum class Sign : std::uint8_t {
    Level2,
    LessCommon,
    OutsideCommon,
    Uncounted,
    MixedHan,
    ForeignScript,
    KanaHangul,
    HalfWidthKana,
    LoneKatakana,
    RareHangul,
    Accented,
    MixedCase,
    MixedAlphabets,
    BeyondRussian,
    StrayLetters,
    Symbols,
    LooseBoxDrawing,
    Controls,
    PrivateUse,
    Replacement,
    Unassigned,
    Count, // not a sign: how many there are
};

inline constexpr std::size_t kSignCount = static_cast<std::size_t>(Sign::Count);

struct SignRow {
    Sign sign;
    std::string_view name;
    double weight;
    std::string_view reason;
};

inline constexpr std::array<SignRow, kSignCount> kSigns{{
    {Sign::Level2, "gb2312-level2", 1,
     "hanzi of GB 2312's level 2 and not of Big5's common range: real text holds few of these rarer hanzi, and a "
     "wrong reading of GBK or Big5 bytes lands on them as often as on common ones"},
    {Sign::LessCommon, "big5-less-common", 1,
     "hanzi only in Big5's less common range: the same sign as level 2, for traditional text"},
    {Sign::OutsideCommon, "outside-common", 2,
     "hanzi in neither GB 2312 nor Big5 (GBK's additions, the extensions): rarer still, and where a wrong reading "
     "of double bytes mostly lands, so twice a rare hanzi"},
    {Sign::Uncounted, "uncounted-hanzi", 0.75,
     "hanzi of GB 2312's level 1 or Big5's common range that neither kHanyuPinlu nor kFrequency counts (醴 翹 "
     "from 目 录 read as Big5): hardly a line in three hundred of real Chinese text holds one, but more than half "
     "of what GBK and Big5 make of each other's lines, where the grids' ranges show no sign. Three quarters of a "
     "rare hanzi, so that rare words (饕餮, 觥筹) still beat a reading with as many hangul"},
    {Sign::MixedHan, "mixed-han", 1,
     "the fewer of simplified-only and traditional-only hanzi: a text is written in one of the two, and a wrong "
     "reading mixes them"},
    {Sign::ForeignScript, "foreign-script", 1.5,
     "letters of scripts other than the text's main one, as a wrong code page makes of bytes: a text seldom "
     "borrows another script's letters, so more than a rare hanzi. Kana and hangul in text not written in them "
     "count as kana-hangul instead"},
    {Sign::KanaHangul, "kana-hangul", 0.75,
     "kana and hangul in text not written in them, which Chinese text seldom holds: less than a rare hanzi, so "
     "that a few in Chinese text read right still win. Kana with as many as a quarter of the hanzi are Japanese "
     "writing, hangul with as many as the hanzi Korean, and no sign"},
    {Sign::HalfWidthKana, "half-width-kana", 1.5,
     "half-width katakana, what code page 932 makes of single bytes A1 to DF, which lead most hanzi of GBK and "
     "Big5 and follow UTF-8's: text today writes kana full width, so as much as a foreign letter"},
    {Sign::LoneKatakana, "lone-katakana", 1.5,
     "a katakana alone between other characters, as code page 936 makes of Big5's common hanzi that lead with "
     "A5: katakana write loanwords, several to a word, so as much as a foreign letter"},
    {Sign::RareHangul, "rare-hangul", 1,
     "hangul syllables outside KS X 1001's 2,350, which code page 949 reaches with lead bytes that are UTF-8's "
     "trail bytes: Korean text hardly uses them, so as a rare hanzi"},
    {Sign::Accented, "accented", 0.5,
     "Latin letters beyond ASCII, what ISO-8859-1 and Windows-1252 make of Chinese bytes: but names and loanwords "
     "hold them too, so half a rare hanzi"},
    {Sign::MixedCase, "mixed-case", 1,
     "a capital right after a small letter, one of them beyond ASCII, as single-byte code pages make of the "
     "bytes of hanzi (ВТВл, éÇ): words capitalise their first letter, and camel case is ASCII's"},
    {Sign::MixedAlphabets, "mixed-alphabets", 1,
     "an ASCII letter right beside a Greek or Cyrillic one (мdзф, ІKҐ), as single-byte code pages make of the "
     "ASCII trail bytes of double bytes between their letters: a word is written in one alphabet"},
    {Sign::BeyondRussian, "beyond-russian", 1,
     "Cyrillic letters but Russian's 33 (Ґ Є І Ј Ѕ Ў): Windows-1251 has them where the lead bytes of GBK and Big5 "
     "and UTF-8's trail bytes fall, and code page 866 among its box drawing, while the Cyrillic text beside "
     "Chinese is mostly Russian; as a rare hanzi"},
    {Sign::StrayLetters, "stray-letters", 1,
     "one or two ASCII letters against a hanzi, as the trail bytes of double bytes read alone make: as likely "
     "garbled as a rare hanzi"},
    {Sign::Symbols, "symbols", 1,
     "signs outside the punctuation Chinese and English text use, where wrong readings of lead bytes land: as "
     "likely garbled as a rare hanzi"},
    {Sign::LooseBoxDrawing, "loose-box-drawing", 1,
     "box drawing whose line meets nothing beside it (╙ъ, ═╗▒), as DOS code pages make of the bytes of hanzi: "
     "tables and trees join their lines, and a border between cells (│) has none to join, so only the loose "
     "ones are a sign, as likely garbled as any other symbol"},
    {Sign::Controls, "controls", 4,
     "C0 controls but tab, CR and LF, DEL, C1 controls: text holds none, so a reading that makes one is almost surely "
     "wrong"},
    {Sign::PrivateUse, "private-use", 4,
     "private use: what a decoder makes of codes its table leaves empty; text hardly holds it"},
    {Sign::Replacement, "replacement", 2,
     "U+FFFD, a decoder's stand-in for bytes it could not read: a wrong reading makes it, but so does data lost "
     "before, which every reading keeps, so half a control"},
    {Sign::Unassigned, "unassigned", 4, "code points Unicode has not assigned: no text holds them"},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kSigns.size(); ++i) {
            if (kSigns[i].sign != static_cast<Sign>(i) || kSigns[i].name.empty())
                return false;
        }
        return true;
    }(),
    "kSigns has one row for each sign, in the order of Sign");

// How many characters show each sign.
struct Score {
    std::array<std::uint64_t, kSignCount> counts{};

    std::uint64_t& operator[](Sign sign) { return counts[static_cast<std::size_t>(sign)]; }
    std::uint64_t operator[](Sign sign) const { return counts[static_cast<std::size_t>(sign)]; }
    // The sign's part of the total: its count times its weight.
    double Share(Sign sign) const
    {
        return static_cast<double>((*this)[sign]) * kSigns[static_cast<std::size_t>(sign)].weight;
    }
    double Total() const
    {
        double total = 0;
        for (const SignRow& row : kSigns)
            total += Share(row.sign);
        return total;
    }
};

// How much lower a reading's score must be to be taken over a simpler one (fewer steps, or the
// line as it is), and so the score at or under which a line is left as it is: half a rare hanzi,
// so that a tie or one accented letter keeps the simpler reading.
inline constexpr double kClearlyBetter = 0.5;

// Of the chain, not the text: added for each step that read bytes as UTF-8. Bytes of another
// encoding seldom form valid UTF-8, and a decoder that finds them invalid substitutes U+FFFD: a
// reading of them as UTF-8 must look better than the others to be taken.
inline constexpr double kReadAsUtf8 = 0.5;

// How many bits a character a longer chain's reading must cost less, by the model of Chinese text,
// to be taken over a simpler reading that scores not clearly better: Big5 read as GBK lands on
// common hanzi (扯完忘扯岫孚) with no sign at all, but no one writes them one after another.
inline constexpr double kReadsAsText = 1;

// What each sequence that forms no character weighs in detect, in signs: an encoding reads its
// own bytes cleanly, so one invalid sequence outweighs the rare characters of a right reading.
inline constexpr double kInvalidWeight = 10;

} // namespace quwei::repair
