// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// How much a reading looks like real Chinese, Japanese or Korean text by the characters each
// script's text uses most: how common its hanzi are, whether its hangul syllables are those
// Korean is mostly written with, whether its kana are the full-width ones of Japanese text.
// Bytes of one of these encodings read as another land on characters of the right kind but not
// those text uses: Korean read as GB 2312 is hanzi of level 1, spread over all of it.
namespace quwei::repair {

class TextModel {
public:
    void Add(char32_t c);
    // 0 for text of the commonest characters alone; counted like the signs.
    double Cost() const;

private:
    // The characters that weigh, by kind; the commonest hanzi and hangul and full-width kana weigh nothing.
    enum Kind : std::uint8_t {
        kCommonHan,     // of the 1 500 commonest hanzi, but not of the 600 commonest
        kCountedHan,    // counted, but past them
        kRareHan,       // not counted
        kOtherHangul,   // of KS X 1001's 2 350 syllables, but not of the commonest
        kOutsideHangul, // of the 8 822 syllables KS X 1001 lacks
        kHalfWidthKana,
        kKinds,
    };
    std::array<std::uint64_t, kKinds> counts_{};
};

} // namespace quwei::repair
