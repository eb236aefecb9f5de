// SPDX-License-Identifier: MIT
#include "facts.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <unicode/uchar.h>

#include "codepage/charset.h"
#include "codepage/encodings.h"
#include "frequency.h"
#include "repair/lost.h"

namespace quwei::repair {
namespace {

std::uint8_t Gb2312Flag(Gb2312Part part, int row)
{
    switch (part) {
    case Gb2312Part::Symbol:
        return row <= kLastPunctuationRow ? kGbPunctuation : kGbSymbol;
    case Gb2312Part::Level1:
        return kGbLevel1;
    case Gb2312Part::Level2:
        return kGbLevel2;
    case Gb2312Part::Empty:
        break;
    }
    return 0;
}

void AddGb2312(std::vector<CharacterFacts>& facts)
{
    const std::vector<codepage::GridCharacter> grid = codepage::GridCharacters();
    for (std::size_t n = 0; n < grid.size(); ++n) {
        const Cell cell = CellOf(static_cast<std::int32_t>(n));
        if (grid[n].c >= facts.size())
            continue;
        facts[grid[n].c].flags |= Gb2312Flag(PartOf(cell), cell.row);
    }
}

std::uint8_t Big5Flag(int code)
{
    if (code >= 0xA140 && code <= 0xA3BF)
        return kBig5Symbol;
    if (code >= 0xA440 && code <= 0xC67E)
        return kBig5Common;
    if (code >= 0xC940 && code <= 0xF9D5)
        return kBig5LessCommon;
    return 0;
}

void AddBig5(std::vector<CharacterFacts>& facts)
{
    for (int lead = 0xA1; lead <= 0xF9; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::uint8_t flag = Big5Flag(lead << 8 | trail);
            if (flag == 0 || (trail > 0x7E && trail < 0xA1))
                continue;
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const codepage::Decoded decoded = codepage::DecodeOne(codepage::Encoding::Big5, bytes);
            if (decoded.kind == codepage::Decoded::Kind::Character && decoded.c < facts.size())
                facts[decoded.c].flags |= flag;
        }
    }
}

// Flags the characters of the double bytes from `first` to `last`, trail bytes `trails`.
void AddRange(codepage::Encoding encoding, int first, int last, std::pair<int, int> trails, std::uint16_t flag,
              std::vector<CharacterFacts>& facts)
{
    for (int code = first; code <= last; ++code) {
        if ((code & 0xFF) < trails.first || (code & 0xFF) > trails.second)
            continue;
        const std::string bytes{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const codepage::Decoded decoded = codepage::DecodeOne(encoding, bytes);
        if (decoded.kind == codepage::Decoded::Kind::Character && decoded.c < facts.size())
            facts[decoded.c].flags |= flag;
    }
}

BoxLine LineOf(std::string_view word)
{
    if (word == "LIGHT" || word == "SINGLE" || word == "ARC")
        return BoxLine::Light;
    if (word == "HEAVY")
        return BoxLine::Heavy;
    if (word == "DOUBLE")
        return BoxLine::Double;
    return BoxLine::None;
}

// The lines of a box-drawing character, read from its name: "BOX DRAWINGS DOWN SINGLE AND RIGHT
// DOUBLE" has a double line to the right, none to the left, and an upright one; a weight that a
// part leaves out is the name's first, as in "LIGHT DOWN AND RIGHT".
void AddBoxLines(char32_t c, CharacterFacts& facts)
{
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    u_charName(static_cast<UChar32>(c), U_UNICODE_CHAR_NAME, name, sizeof name, &status);
    std::vector<std::string> words;
    std::istringstream read(U_SUCCESS(status) ? name : "");
    for (std::string word; read >> word;) {
        if (word == "DASH")
            words.pop_back(); // DOUBLE DASH counts dashes, not lines
        else
            words.push_back(std::move(word));
    }
    const auto first = std::ranges::find_if(words, [](const std::string& word) { return LineOf(word) != BoxLine::None; });
    const BoxLine named = first == words.end() ? BoxLine::Light : LineOf(*first);
    for (auto part = words.begin(); part != words.end();) {
        const auto end = std::find(part, words.end(), "AND");
        const auto weight = std::find_if(part, end, [](const std::string& word) { return LineOf(word) != BoxLine::None; });
        const BoxLine line = weight == end ? named : LineOf(*weight);
        for (auto word = part; word != end; ++word) {
            if (*word == "LEFT" || *word == "HORIZONTAL")
                facts.left = line;
            if (*word == "RIGHT" || *word == "HORIZONTAL")
                facts.right = line;
            facts.upright = facts.upright || *word == "UP" || *word == "DOWN" || *word == "VERTICAL";
        }
        part = end == words.end() ? end : end + 1;
    }
}

void AddGbk(std::vector<CharacterFacts>& facts)
{
    const codepage::Repertoire cp936(codepage::Charset::Cp936);
    for (char32_t c = 0x80; c < facts.size(); ++c) {
        if (cp936.Holds(c))
            facts[c].flags |= kGbk;
    }
}

// Of Latin-1's signs, those Chinese text uses: ° ± · × ÷ § and the no-break space that formatters
// indent with; the rest are more likely a wrong reading.
bool IsLatin1SignOfChineseText(char32_t c)
{
    return c == 0xB0 || c == 0xB1 || c == 0xB7 || c == 0xD7 || c == 0xF7 || c == 0xA7 || c == 0xA0;
}

bool IsCommonPunctuation(char32_t c, std::uint16_t flags)
{
    if (c < 0x100)
        return IsLatin1SignOfChineseText(c);
    return (flags & kGbPunctuation) != 0 || (c >= 0x2000 && c <= 0x206F) ||
           (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Flags the hanzi that the counts of Chinese text, simplified and traditional, leave out.
void AddUncounted(std::vector<CharacterFacts>& facts)
{
    std::vector<bool> counted(facts.size());
    for (const FrequentHanzi& row : FrequentHanzis()) {
        if (row.c < counted.size())
            counted[row.c] = true;
    }
    for (char32_t c = 0; c < facts.size(); ++c) {
        if (facts[c].kind == Kind::Han && !counted[c])
            facts[c].flags |= kUncounted;
    }
}

// Box drawing but its diagonals, which join no line on either side.
bool IsBoxDrawing(char32_t c) { return c >= 0x2500 && c <= 0x257F && (c < 0x2571 || c > 0x2573); }

Kind KindOf(char32_t c, std::uint16_t flags)
{
    if (c < 0x80)
        return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n' ? Kind::Plain : Kind::Control;
    if (c == 0xFFFD)
        return Kind::Replacement;
    if (IsBoxDrawing(c))
        return Kind::BoxDrawing;
    if (c >= 0xFF61 && c <= 0xFF9F)
        return Kind::HalfWidthKana; // and the half-width punctuation before them
    if (c == 0x30FC)
        return Kind::Kana; // ー, which lengthens kana
    if (c == 0x30FB)
        return Kind::Punctuation; // ・, which parts words in katakana
    switch (u_charType(static_cast<UChar32>(c))) {
    case U_UNASSIGNED:
    case U_SURROGATE:
        return Kind::Unassigned;
    case U_PRIVATE_USE_CHAR:
        return Kind::PrivateUse;
    case U_CONTROL_CHAR:
        return Kind::Control;
    case U_UPPERCASE_LETTER:
    case U_LOWERCASE_LETTER:
    case U_TITLECASE_LETTER:
    case U_MODIFIER_LETTER:
    case U_OTHER_LETTER:
    case U_LETTER_NUMBER:
        return LetterKind(c);
    default:
        return IsCommonPunctuation(c, flags) ? Kind::Punctuation : Kind::Symbol;
    }
}

// What most of right text is made of: ASCII but letters, punctuation, hanzi common in both GB 2312
// and Big5, hangul of KS X 1001, kana but katakana. Such a character shows no sign, and after one
// that leaves nothing open (a run of letters or katakana, box drawing), it only counts as a
// letter of its script or as none.
bool IsQuiet(char32_t c, const CharacterFacts& facts)
{
    if ((facts.flags & (kLossStart | kUpper | kLower | kUncounted)) != 0 || IsAsciiLetter(c))
        return false;
    constexpr std::uint16_t kCommonInBoth = kGbLevel1 | kBig5Common;
    const bool rareHangul = c >= 0xAC00 && c <= 0xD7A3 && (facts.flags & kKsHangul) == 0;
    return facts.kind == Kind::Plain || facts.kind == Kind::Punctuation ||
           (facts.kind == Kind::Han && (facts.flags & kCommonInBoth) == kCommonInBoth) ||
           (facts.kind == Kind::Hangul && !rareHangul) || (facts.kind == Kind::Kana && !IsKatakana(c));
}

// A katakana whose only sign is that of a run of one, which its neighbours tell.
bool IsKatakanaLetter(char32_t c, const CharacterFacts& facts)
{
    return IsKatakana(c) && facts.kind == Kind::Kana && (facts.flags & (kLossStart | kUpper | kLower)) == 0;
}

} // namespace

std::vector<CharacterFacts> BuildFacts()
{
    std::vector<CharacterFacts> facts(kBmpSize);
    AddGb2312(facts);
    AddBig5(facts);
    AddGbk(facts);
    AddRange(codepage::Encoding::EucKr, 0xB0A1, 0xC8FE, {0xA1, 0xFE}, kKsHangul, facts);
    AddRange(codepage::Encoding::ShiftJis, 0x889F, 0x9872, {0x40, 0xFC}, kJisLevel1, facts);
    for (char32_t c = 0; c < facts.size(); ++c) {
        facts[c].kind = KindOf(c, facts[c].flags);
        if (u_islower(static_cast<UChar32>(c)))
            facts[c].flags |= kLower;
        if (u_isupper(static_cast<UChar32>(c)))
            facts[c].flags |= kUpper;
        if (facts[c].kind == Kind::BoxDrawing)
            AddBoxLines(c, facts[c]);
    }
    AddUncounted(facts);
    for (const char16_t c : LossStarts())
        facts[c].flags |= kLossStart;
    for (char32_t c = 0; c < facts.size(); ++c) {
        if (IsQuiet(c, facts[c]))
            facts[c].flags |= kQuiet;
        if (IsKatakanaLetter(c, facts[c]))
            facts[c].flags |= kKatakanaLetter;
    }
    return facts;
}

} // namespace quwei::repair
