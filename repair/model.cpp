// SPDX-License-Identifier: MIT
#include "model.h"

#include <algorithm>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include "codepage/encodings.h"
#include "frequency.h"

namespace quwei::repair {
namespace {

// Each kind's weight, in signs, in the order of TextModel::Kind.
constexpr std::array<double, 6> kWeights{
    0.25, // a common hanzi: real text holds one in five, a wrong reading one in six
    0.75, // a counted one past the commonest: one in thirteen of real text, half of a wrong reading
    1.25, // a hanzi not counted: hardly any in real text, and most of a reading in the wrong script
    0.5,  // a syllable of KS X 1001 past the commonest: real Korean holds some, a wrong reading mostly these
    1.5,  // a syllable KS X 1001 lacks: what double bytes of Big5 or GBK read as code page 949 make
    1,    // half-width kana: Japanese text holds little, and GBK's lead bytes read as Shift_JIS are these
};

// The syllables Korean text is mostly written with: its endings and particles and the
// commonest of its words.
constexpr std::u16string_view kCommonHangul =
    u"이다는의에하고을를가지기한서로사리수자어인도일시대나있해정아게그부전것으여라구주보요면우만원상오제들장소스"
    u"성과경동문적위신미생국방연중모무내관화실선비개마세계유학었습니했되된될할함합까및등없않말때두물저안년후분공"
    u"치명발식결현회체용작입출행표력파택름열값옵류설변더번알받바거너드트프터크레템";

constexpr char32_t kFirstSyllable = 0xAC00;
constexpr char32_t kLastSyllable = 0xD7A3;

enum class HangulKind : std::uint8_t { Common, KsX1001, Outside };

// The kind of every hangul syllable, from code page 949's bytes of it: KS X 1001's are its
// double bytes of lead and trail 0xA1 and over.
const std::vector<HangulKind>& HangulKinds()
{
    static const std::vector<HangulKind> kinds = [] {
        std::vector<HangulKind> found(kLastSyllable - kFirstSyllable + 1, HangulKind::Outside);
        for (char32_t c = kFirstSyllable; c <= kLastSyllable; ++c) {
            const std::optional<std::string> bytes = codepage::Encode(codepage::Encoding::EucKr, c);
            if (bytes && bytes->size() == 2 && static_cast<unsigned char>((*bytes)[1]) >= 0xA1)
                found[c - kFirstSyllable] = HangulKind::KsX1001;
        }
        for (const char16_t c : kCommonHangul)
            found[c - kFirstSyllable] = HangulKind::Common;
        return found;
    }();
    return kinds;
}

// The rarity of every hanzi of the BMP, 3 for those not counted; 0 for any other character.
const std::vector<std::uint8_t>& Rarities()
{
    static const std::vector<std::uint8_t> rarities = [] {
        constexpr std::uint8_t kNotCounted = 3;
        std::vector<std::uint8_t> found(0x10000, 0);
        for (char32_t c = 0x3400; c < found.size(); ++c) {
            UErrorCode status = U_ZERO_ERROR;
            if (uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_HAN && u_isalpha(static_cast<UChar32>(c)))
                found[c] = kNotCounted;
        }
        for (const FrequentHanzi& row : FrequentHanzis()) {
            if (row.c < found.size())
                found[row.c] = row.rarity;
        }
        return found;
    }();
    return rarities;
}

} // namespace

void TextModel::Add(char32_t c)
{
    if (c >= kFirstSyllable && c <= kLastSyllable) {
        const HangulKind kind = HangulKinds()[c - kFirstSyllable];
        if (kind != HangulKind::Common)
            ++counts_[kind == HangulKind::KsX1001 ? kOtherHangul : kOutsideHangul];
    } else if (c >= 0xFF66 && c <= 0xFF9F) {
        ++counts_[kHalfWidthKana];
    } else if (c < 0x10000) {
        const std::uint8_t rarity = Rarities()[c];
        if (rarity > 0)
            ++counts_[kCommonHan + rarity - 1];
    } else if (u_isalpha(static_cast<UChar32>(c))) {
        UErrorCode status = U_ZERO_ERROR;
        if (uscript_getScript(static_cast<UChar32>(c), &status) == USCRIPT_HAN)
            ++counts_[kRareHan];
    }
}

double TextModel::Cost() const
{
    double cost = 0;
    for (std::size_t kind = 0; kind < kKinds; ++kind)
        cost += kWeights[kind] * static_cast<double>(counts_[kind]);
    return cost;
}

} // namespace quwei::repair
