// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "conversion/regions.h"

#include "repair/signs.h"

// How much a text looks like real Chinese (or English) text: the signs of a wrong decoding in it.
namespace quwei::repair {

struct CharacterFacts; // what the grids and Unicode say of a character

// The weight of a line of box drawing.
enum class BoxLine : std::uint8_t { None, Light, Heavy, Double };

// Counts the signs over text given in pieces, as a file read piece by piece.
class Scorer {
public:
    enum Script : std::uint8_t { kHan, kHangul, kKana, kLatin, kGreek, kCyrillic, kScripts };

    void Add(std::u16string_view text);
    // False, having counted nothing past it, at the first ill-formed sequence.
    bool AddUtf8(std::string_view text);
    Score Finish() const;
    // Whether a character read may start a sign of lost data (see MarkLosses).
    bool SawLossStart() const { return lossStarts_ > 0; }
    // The letters read of each script; of Latin, those beyond ASCII.
    const std::array<std::uint64_t, kScripts>& Letters() const { return letters_; }

private:
    Score score_;
    std::array<std::uint64_t, kScripts> letters_{};
    std::uint64_t simplifiedOnly_ = 0;
    std::uint64_t traditionalOnly_ = 0;
    std::uint64_t lossStarts_ = 0;
    std::uint64_t uncounted_ = 0; // hanzi of the grids' common ranges that no count holds

    // The run of ASCII letters being read, and what stood before it.
    std::size_t letterRun_ = 0;
    bool runAfterHan_ = false;
    bool runAfterFormat_ = false; // %s, \n: a format's letter
    bool previousIsHan_ = false;
    bool previousIsLower_ = false;
    std::size_t katakanaRun_ = 0;
    char32_t previous_ = 0;

    // The box drawing just read, whose line to the right the next character meets or not.
    struct OpenBox {
        BoxLine left;
        BoxLine right;
        bool upright;
        bool leftMet;
    };
    std::optional<OpenBox> box_;

    // What most characters of right text do, at the speed of reading them: false, having done
    // nothing, for one that AddCharacter must weigh. With nothing open but a run of ASCII
    // letters, a quiet character ends it, and an ASCII letter goes on with it or starts one.
    bool AddQuiet(char32_t c, const CharacterFacts& facts);
    // What most characters are, tested first: a quiet one with nothing open but a run of
    // letters. False, having done nothing, for any other.
    bool AddCommon(char32_t c, const CharacterFacts& facts);
    // After the ASCII character `first`, the ASCII from `i` on that does no more than it: letters
    // after a letter, quiet characters after a quiet one. Gives where the rest starts.
    int32_t AddAsciiRun(std::string_view text, int32_t i, char32_t first, std::span<const CharacterFacts> table);
    // Adds the character with its facts from the table of the BMP.
    void Take(char32_t c, std::span<const CharacterFacts> table);
    // An ASCII letter that meets no sign where it stands, with nothing open but a run of letters;
    // false, having done nothing, for one beside a letter it may mix with.
    bool AddAsciiLetter(char32_t c, const CharacterFacts& facts);
    void AddCharacter(char32_t c, const CharacterFacts& facts);
    // A character that meets no sign where it stands, with nothing open but a run of letters or
    // katakana: a letter of `script`, or of none for kScripts.
    void AddSignless(char32_t c, Script script);
    // A hanzi with nothing open but a run of ASCII letters; true.
    bool AddHan(char32_t c, const CharacterFacts& facts);
    // The hanzi's letter, and the signs of its place in the grids.
    void CountHan(const CharacterFacts& facts);
    void EndLetterRun(bool beforeHan);
    void EndKatakanaRun();
    // Counts the open box drawing as loose or not, `next` being the line the next character has
    // to its left.
    void CloseBox(BoxLine next);
};

Score ScoreOf(std::u16string_view text);

// The region of the character in the grids of the Chinese family: GB 2312's or GBK's when
// `traditional` is false, Big5's when true.
Region RegionOf(char32_t c, bool traditional);

} // namespace quwei::repair
