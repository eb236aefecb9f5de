// SPDX-License-Identifier: MIT
#include "repair/scorer.h"

#include <algorithm>
#include <numeric>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include "codepage/charset.h"
#include "codepage/encodings.h"
#include "codepage/utf8.h"
#include "frequency.h"
#include "repair/lost.h"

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

bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

namespace {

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

Kind LetterKind(char32_t c)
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

// Of the letters of Cyrillic, those of Russian's alphabet.
bool IsRussian(char32_t c) { return (c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451; }

// The letters of Greek and Cyrillic, the alphabets single-byte code pages put beside ASCII.
bool IsOtherAlphabet(char32_t c)
{
    return (c >= 0x386 && c <= 0x3FF && c != 0x387) || (c >= 0x400 && c <= 0x52F && (c < 0x482 || c > 0x489));
}

// Katakana and the marks that go in their words.
bool IsKatakana(char32_t c) { return c >= 0x30A1 && c <= 0x30FC; }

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

// The script a quiet character counts in, of those Finish weighs the text's scripts by;
// kScripts for none.
constexpr std::array kQuietScripts = [] {
    std::array<Scorer::Script, static_cast<std::size_t>(Kind::Unassigned) + 1> scripts{};
    scripts.fill(Scorer::kScripts);
    scripts[static_cast<std::size_t>(Kind::Han)] = Scorer::kHan;
    scripts[static_cast<std::size_t>(Kind::Hangul)] = Scorer::kHangul;
    scripts[static_cast<std::size_t>(Kind::Kana)] = Scorer::kKana;
    return scripts;
}();

// What the grids and Unicode say of every character of the BMP, built once.
const std::vector<CharacterFacts>& Table()
{
    static const std::vector<CharacterFacts> table = [] {
        std::vector<CharacterFacts> facts(0x10000);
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
    }();
    return table;
}

// Beyond the BMP: the ideograph extensions, private use planes and the rest.
Kind SupplementaryKind(char32_t c)
{
    if (c >= 0xF0000)
        return Kind::PrivateUse;
    if (u_charType(static_cast<UChar32>(c)) == U_UNASSIGNED)
        return Kind::Unassigned;
    const Kind kind = LetterKind(c);
    return kind == Kind::Han ? Kind::Han : Kind::Symbol;
}

} // namespace

bool Scorer::AddCommon(char32_t c, const CharacterFacts& facts)
{
    if ((facts.flags & kQuiet) == 0 || katakanaRun_ != 0 || box_)
        return false;
    AddSignless(c, kQuietScripts[static_cast<std::size_t>(facts.kind)]);
    return true;
}

bool Scorer::AddQuiet(char32_t c, const CharacterFacts& facts)
{
    if (box_ || (facts.flags & kLossStart) != 0)
        return false;
    if ((facts.flags & kKatakanaLetter) != 0) {
        ++katakanaRun_;
        AddSignless(c, kKana);
        return true;
    }
    // A run of katakana ends at anything but a katakana, which meets no other sign of it.
    if (katakanaRun_ != 0) {
        if (IsKatakana(c))
            return false;
        EndKatakanaRun();
    }
    if (IsAsciiLetter(c))
        return AddAsciiLetter(c, facts);
    if ((facts.flags & kQuiet) == 0)
        return facts.kind == Kind::Han && AddHan(c, facts);
    AddSignless(c, kQuietScripts[static_cast<std::size_t>(facts.kind)]);
    return true;
}

void Scorer::AddSignless(char32_t c, Script script)
{
    EndLetterRun(script == kHan);
    previousIsHan_ = script == kHan;
    previousIsLower_ = false;
    previous_ = c;
    if (script != kScripts)
        ++letters_[script];
}

bool Scorer::AddAsciiLetter(char32_t c, const CharacterFacts& facts)
{
    // Case and alphabets mix only beside a small letter beyond ASCII or a Greek or Cyrillic one.
    if (IsOtherAlphabet(previous_) || (previousIsLower_ && previous_ >= 0x80))
        return false;
    if (letterRun_++ == 0) {
        runAfterHan_ = previousIsHan_;
        runAfterFormat_ = previous_ == '%' || previous_ == '\\';
    }
    previousIsHan_ = false;
    previousIsLower_ = (facts.flags & kLower) != 0;
    previous_ = c;
    return true;
}

void Scorer::Add(std::u16string_view text)
{
    const std::span<const CharacterFacts> table = Table();
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, length, c);
        Take(static_cast<char32_t>(c), table);
    }
}

void Scorer::Take(char32_t c, std::span<const CharacterFacts> table)
{
    if (c < table.size()) {
        if (!AddCommon(c, table[c]) && !AddQuiet(c, table[c]))
            AddCharacter(c, table[c]);
        return;
    }
    const CharacterFacts facts{0, SupplementaryKind(c)};
    if (!AddQuiet(c, facts))
        AddCharacter(c, facts);
}

void Scorer::EndKatakanaRun()
{
    score_[Sign::LoneKatakana] += katakanaRun_ == 1;
    katakanaRun_ = 0;
}

void Scorer::EndLetterRun(bool beforeHan)
{
    constexpr std::size_t kLongestStray = 2;
    if (letterRun_ > 0 && letterRun_ <= kLongestStray && !runAfterFormat_ && (runAfterHan_ || beforeHan))
        ++score_[Sign::StrayLetters];
    letterRun_ = 0;
}

bool Scorer::AddUtf8(std::string_view text)
{
    // A span of its own: the calls in the loop would have the vector's ends read again each time.
    const std::span<const CharacterFacts> table = Table();
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const UChar32 c = codepage::NextCharacter(text.data(), i, length);
        if (c < 0)
            return false;
        Take(static_cast<char32_t>(c), table);
    }
    return true;
}

void Scorer::CloseBox(BoxLine next)
{
    const bool leftLoose = box_->left != BoxLine::None && !box_->leftMet;
    const bool rightLoose = box_->right != BoxLine::None && box_->right != next;
    // A line alone may stop short, as tree's ├── does before a name.
    const bool loose = box_->upright ? leftLoose || rightLoose : leftLoose && rightLoose;
    score_[Sign::LooseBoxDrawing] += loose;
    box_.reset();
}

void Scorer::AddCharacter(char32_t c, const CharacterFacts& facts)
{
    lossStarts_ += (facts.flags & kLossStart) != 0;
    const bool isBox = facts.kind == Kind::BoxDrawing;
    const BoxLine reaching = box_ ? box_->right : BoxLine::None;
    if (box_)
        CloseBox(isBox ? facts.left : BoxLine::None);
    if (isBox)
        box_ = OpenBox{facts.left, facts.right, facts.upright, facts.left != BoxLine::None && facts.left == reaching};
    if ((facts.flags & kUpper) != 0 && previousIsLower_ && (c >= 0x80 || previous_ >= 0x80))
        ++score_[Sign::MixedCase];
    previousIsLower_ = (facts.flags & kLower) != 0;
    if (IsKatakana(c))
        ++katakanaRun_;
    else
        EndKatakanaRun();
    const bool isHan = facts.kind == Kind::Han;
    if ((IsAsciiLetter(c) && IsOtherAlphabet(previous_)) || (IsAsciiLetter(previous_) && IsOtherAlphabet(c)))
        ++score_[Sign::MixedAlphabets];
    if (IsAsciiLetter(c)) {
        if (letterRun_++ == 0) {
            runAfterHan_ = previousIsHan_;
            runAfterFormat_ = previous_ == '%' || previous_ == '\\';
        }
    } else {
        EndLetterRun(isHan);
    }
    previousIsHan_ = isHan;
    previous_ = c;
    switch (facts.kind) {
    case Kind::Plain:
    case Kind::Punctuation:
        return;
    case Kind::Control:
        ++score_[Sign::Controls];
        return;
    case Kind::PrivateUse:
        ++score_[Sign::PrivateUse];
        return;
    case Kind::Replacement:
        ++score_[Sign::Replacement];
        return;
    case Kind::Unassigned:
        ++score_[Sign::Unassigned];
        return;
    case Kind::Symbol:
        ++score_[Sign::Symbols];
        return;
    case Kind::BoxDrawing:
        return; // counted once its neighbours are known
    case Kind::HalfWidthKana:
        ++score_[Sign::HalfWidthKana];
        return;
    case Kind::Hangul:
        ++letters_[kHangul];
        score_[Sign::RareHangul] += c >= 0xAC00 && c <= 0xD7A3 && (facts.flags & kKsHangul) == 0;
        return;
    case Kind::Kana:
        ++letters_[kKana];
        return;
    case Kind::Greek:
        ++letters_[kGreek];
        return;
    case Kind::Cyrillic:
        ++letters_[kCyrillic];
        score_[Sign::BeyondRussian] += !IsRussian(c);
        return;
    case Kind::Latin:
        ++letters_[kLatin];
        ++score_[Sign::Accented];
        return;
    case Kind::Han:
        CountHan(facts);
        return;
    }
}

bool Scorer::AddHan(char32_t c, const CharacterFacts& facts)
{
    // A hanzi meets no sign of what stands before it but a run of letters' end.
    EndLetterRun(true);
    previousIsHan_ = true;
    previousIsLower_ = false;
    previous_ = c;
    CountHan(facts);
    return true;
}

void Scorer::CountHan(const CharacterFacts& facts)
{
    ++letters_[kHan];
    const bool inGb = (facts.flags & (kGbLevel1 | kGbLevel2)) != 0;
    const bool inBig5 = (facts.flags & (kBig5Common | kBig5LessCommon)) != 0;
    simplifiedOnly_ += inGb && !inBig5;
    traditionalOnly_ += inBig5 && !inGb;
    // Japanese writes some common kanji in forms of its own (変, 説), which neither set holds.
    if ((facts.flags & (kGbLevel1 | kBig5Common)) != 0) {
        uncounted_ += (facts.flags & kUncounted) != 0;
        return;
    }
    if (!inGb && !inBig5 && (facts.flags & kJisLevel1) != 0)
        return;
    if ((facts.flags & kGbLevel2) != 0)
        ++score_[Sign::Level2];
    else if ((facts.flags & kBig5LessCommon) != 0)
        ++score_[Sign::LessCommon];
    else
        ++score_[Sign::OutsideCommon];
}

Score Scorer::Finish() const
{
    Score score = score_;
    // Most texts end with nothing open, and a copy of the whole scorer is dear to close nothing.
    if (letterRun_ != 0 || katakanaRun_ != 0 || box_) {
        Scorer ended = *this;
        ended.EndLetterRun(false);
        ended.EndKatakanaRun();
        if (ended.box_)
            ended.CloseBox(BoxLine::None);
        score = ended.score_;
    }
    std::array<std::uint64_t, kScripts> scripts = letters_;
    const bool japanese = scripts[kKana] > 0 && scripts[kHan] <= 4 * scripts[kKana];
    const bool korean = scripts[kHangul] > 0 && scripts[kHangul] >= scripts[kHan];
    score[Sign::KanaHangul] = (japanese ? 0 : scripts[kKana]) + (korean ? 0 : scripts[kHangul]);
    // The counts are of Chinese text; Japanese writes kanji of its own words (繰, 込) often.
    score[Sign::Uncounted] = japanese ? 0 : uncounted_;
    // Japanese writes hanzi and kana together: one script. Kana and hangul in text not written in
    // them have their own sign.
    if (japanese)
        scripts[kHan] += scripts[kKana];
    scripts[kKana] = 0;
    if (!korean)
        scripts[kHangul] = 0;
    const std::uint64_t letters = std::accumulate(scripts.begin(), scripts.end(), std::uint64_t{0});
    score[Sign::ForeignScript] = letters - *std::ranges::max_element(scripts);
    score[Sign::MixedHan] = std::min(simplifiedOnly_, traditionalOnly_);
    return score;
}

Score ScoreOf(std::u16string_view text)
{
    Scorer scorer;
    scorer.Add(text);
    return scorer.Finish();
}

Region RegionOf(char32_t c, bool traditional)
{
    if (c < 0x80)
        return Region::Ascii;
    const std::vector<CharacterFacts>& table = Table();
    const std::uint16_t flags = c < table.size() ? table[c].flags : 0;
    if (traditional) {
        if (flags & kBig5Symbol)
            return Region::Big5Symbols;
        if (flags & kBig5Common)
            return Region::Big5Common;
        if (flags & kBig5LessCommon)
            return Region::Big5LessCommon;
        return Region::Other;
    }
    if (flags & (kGbPunctuation | kGbSymbol))
        return Region::Gb2312Symbols;
    if (flags & kGbLevel1)
        return Region::Gb2312Level1;
    if (flags & kGbLevel2)
        return Region::Gb2312Level2;
    if (flags & kGbk)
        return Region::GbkAddition;
    return Region::Other;
}

} // namespace quwei::repair
