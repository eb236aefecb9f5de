// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <unicode/uscript.h>

#include "repair/scorer.h"

// What the grids and Unicode say of each character of the BMP, in the table the scorer reads,
// which make_facts writes at build time.
namespace quwei::repair {

enum class Kind : std::uint8_t {
    Plain, // printable ASCII, tab, CR, LF
    Control,
    Han,
    Hangul,
    Kana,
    HalfWidthKana,
    Latin,
    Greek,
    Cyrillic,
    Punctuation,
    Symbol,
    BoxDrawing,
    PrivateUse,
    Replacement,
    Unassigned,
};

struct CharacterFacts {
    std::uint16_t flags = 0;
    Kind kind = Kind::Plain;
    // Of box drawing: the weights of its lines to the left and to the right, and whether it has
    // an upright one.
    BoxLine left = BoxLine::None;
    BoxLine right = BoxLine::None;
    bool upright = false;
};

enum Flag : std::uint16_t {
    kGbPunctuation = 1, // GB 2312 rows 1 to 3: punctuation, numbered marks, full-width ASCII
    kGbSymbol = 2,      // GB 2312 rows 4 to 9: kana, Greek, Cyrillic, pinyin, box drawing
    kGbLevel1 = 4,
    kGbLevel2 = 8,
    kGbk = 16,
    kBig5Symbol = 32,
    kBig5Common = 64,
    kBig5LessCommon = 128,
    kLossStart = 256, // one of LossStarts()
    kUpper = 512,
    kLower = 1024,
    kKsHangul = 2048, // a hangul syllable of KS X 1001, code page 949's B0A1 to C8FE
    kJisLevel1 = 4096, // JIS X 0208's level 1 kanji, code page 932's 889F to 9872
    kQuiet = 8192,     // shows no sign and starts none, wherever it stands; see IsQuiet
    kUncounted = 16384, // a hanzi that no count of modern text holds; see FrequentHanzis
    kKatakanaLetter = 32768, // a katakana that goes on with a run of them and shows no sign
};

inline constexpr std::size_t kBmpSize = 0x10000;

inline bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Katakana and the marks that go in their words.
inline bool IsKatakana(char32_t c) { return c >= 0x30A1 && c <= 0x30FC; }

inline Kind LetterKind(char32_t c)
{
    if (c == 0xAA || c == 0xBA)
        return Kind::Symbol; // ª º, ordinal signs rather than letters
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(static_cast<UChar32>(c), &status)) {
    case USCRIPT_HAN:
        return Kind::Han;
    case USCRIPT_HANGUL:
        return Kind::Hangul;
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
        return Kind::Kana;
    case USCRIPT_LATIN:
        return Kind::Latin;
    case USCRIPT_GREEK:
        return Kind::Greek;
    case USCRIPT_CYRILLIC:
        return Kind::Cyrillic;
    default:
        return Kind::Symbol;
    }
}

// Every character's facts, asked of ICU, the grids and the counts of hanzi.
std::vector<CharacterFacts> BuildFacts();

// BuildFacts's, as make_facts wrote them.
extern const std::array<CharacterFacts, kBmpSize> kCharacterFacts;

} // namespace quwei::repair
