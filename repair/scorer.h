// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// How much a text looks like real Chinese (or English) text: a penalty of 0 for text that looks
// wholly right, more for each sign of a wrong decoding.
namespace quwei::repair {

struct CharacterFacts; // what the grids and Unicode say of a character

// Each term counts the characters that show one sign; Total weighs them.
struct Score {
    double level2 = 0;        // hanzi of GB 2312's level 2 and not of Big5's common range
    double lessCommon = 0;    // hanzi only in Big5's less common range
    double outsideCommon = 0; // hanzi in neither GB 2312 nor Big5: GBK's additions, the extensions
    double mixedHan = 0;      // the fewer of simplified-only and traditional-only hanzi, both in one text
    double foreignScript = 0; // letters of scripts other than the text's main one (kana amid hanzi)
    double kanaHangul = 0;    // kana and hangul, which Chinese text seldom holds
    double accented = 0;      // Latin letters beyond ASCII
    double strayLetters = 0;  // one or two ASCII letters against a hanzi, as trail bytes read alone make
    double symbols = 0;       // signs outside the punctuation Chinese and English text use
    double controls = 0;      // C0 controls but tab and CR, DEL, C1 controls
    double privateUse = 0;
    double replacement = 0;   // U+FFFD
    double unassigned = 0;

    double Total() const;
};

// Counts the signs over text given in pieces, as a file read piece by piece.
class Scorer {
public:
    void Add(std::u16string_view text);
    // False, having counted nothing past it, at the first ill-formed sequence.
    bool AddUtf8(std::string_view text);
    Score Finish() const;
    // Whether a character read may start a sign of lost data (see MarkLosses).
    bool SawLossStart() const { return lossStarts_ > 0; }

private:
    enum Script : std::uint8_t { kHan, kHangul, kKana, kLatin, kGreek, kCyrillic, kScripts };
    Score score_;
    std::array<std::uint64_t, kScripts> letters_{};
    std::uint64_t simplifiedOnly_ = 0;
    std::uint64_t traditionalOnly_ = 0;
    std::uint64_t lossStarts_ = 0;

    // The run of ASCII letters being read, and what stood before it.
    std::size_t letterRun_ = 0;
    bool runAfterHan_ = false;
    bool runAfterFormat_ = false; // %s, \n: a format's letter
    bool previousIsHan_ = false;
    char32_t previous_ = 0;

    void AddCharacter(char32_t c, const CharacterFacts& facts);
    void EndLetterRun(bool beforeHan);
};

Score ScoreOf(std::u16string_view text);

// What the grids of GB 2312, GBK and Big5 say of a character, for evidence of a file's encoding.
enum class Region : std::uint8_t {
    Ascii,
    Gb2312Symbols,
    Gb2312Level1,
    Gb2312Level2,
    GbkAddition,       // in code page 936, not in GB 2312
    Big5Symbols,
    Big5Common,
    Big5LessCommon,
    Other,
};
// The region of the character in the grids of the Chinese family: GB 2312's or GBK's when
// `traditional` is false, Big5's when true.
Region RegionOf(char32_t c, bool traditional);

} // namespace quwei::repair
