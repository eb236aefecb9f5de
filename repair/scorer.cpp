// SPDX-License-Identifier: MIT
#include "repair/scorer.h"

#include <algorithm>
#include <numeric>
#include <span>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "codepage/utf8.h"
#include "facts.h"

namespace quwei::repair {
namespace {

// Of the letters of Cyrillic, those of Russian's alphabet.
bool IsRussian(char32_t c) { return (c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451; }

// The letters of Greek and Cyrillic, the alphabets single-byte code pages put beside ASCII.
bool IsOtherAlphabet(char32_t c)
{
    return (c >= 0x386 && c <= 0x3FF && c != 0x387) || (c >= 0x400 && c <= 0x52F && (c < 0x482 || c > 0x489));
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

// What the grids and Unicode say of every character of the BMP.
std::span<const CharacterFacts> Table() { return kCharacterFacts; }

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
    const std::span<const CharacterFacts> table = Table();
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const UChar32 c = codepage::NextCharacter(text.data(), i, length);
        if (c < 0)
            return false;
        Take(static_cast<char32_t>(c), table);
        if (c < 0x80)
            i = AddAsciiRun(text, i, static_cast<char32_t>(c), table);
    }
    return true;
}

int32_t Scorer::AddAsciiRun(std::string_view text, int32_t i, char32_t first, std::span<const CharacterFacts> table)
{
    // After ASCII nothing is open but a run of letters, which the letters after a letter go on
    // with; quiet ASCII after a quiet character leaves all as it was but the last character read.
    const bool letters = IsAsciiLetter(first);
    if (!letters && (table[first].flags & kQuiet) == 0)
        return i;
    const auto length = static_cast<int32_t>(text.size());
    const auto byte = [&](int32_t at) { return static_cast<unsigned char>(text[static_cast<std::size_t>(at)]); };
    const int32_t start = i;
    while (i < length && byte(i) < 0x80 && (letters ? IsAsciiLetter(byte(i)) : (table[byte(i)].flags & kQuiet) != 0))
        ++i;
    if (i == start)
        return i;
    previous_ = byte(i - 1);
    if (letters) {
        letterRun_ += static_cast<std::size_t>(i - start);
        previousIsLower_ = (table[previous_].flags & kLower) != 0;
    }
    return i;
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
    const std::span<const CharacterFacts> table = Table();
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
