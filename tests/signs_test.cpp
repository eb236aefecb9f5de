// SPDX-License-Identifier: MIT
// The signs of a wrong decoding, one at a time: for every row of the table, a text that shows that
// sign alone, and what it adds to the score.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "repair/scorer.h"
#include "repair/signs.h"

namespace quwei::repair {
namespace {

struct SignCase {
    std::string_view sign; // the row's name
    std::u16string_view text;
    std::uint64_t count;
    double share;
};

const std::vector<SignCase> kCases{
    {"gb2312-level2", u"啬", 1, 1},                  // level 2, not in Big5
    {"big5-less-common", u"冇", 1, 1},               // Big5 C94E, not in GB 2312
    {"outside-common", u"你\U00020000", 1, 2},       // extension B
    {"uncounted-hanzi", u"剁", 1, 0.75},             // level 1 and Big5 common, counted by none
    {"mixed-han", u"们們", 1, 1},                    // simplified only, traditional only
    {"foreign-script", u"中文αβ", 2, 3},             // Greek letters amid hanzi
    {"kana-hangul", u"中文中文中ひ", 1, 0.75},      // more than four hanzi to each kana: not Japanese
    {"half-width-kana", u"ｶﾀｶﾅ｡", 5, 7.5},            // and the half-width full stop
    {"lone-katakana", u"中チ文", 1, 1.5},
    {"rare-hangul", u"각갂", 1, 1},                  // AC02 is not among KS X 1001's syllables
    {"accented", u"café naïve", 2, 1},
    {"mixed-case", u"вБ", 1, 1},
    {"mixed-alphabets", u"мdзф", 2, 2},              // d between two Cyrillic letters
    {"beyond-russian", u"ДЈКЅ", 2, 2},
    {"stray-letters", u"你好a，中D文", 2, 2},        // after a hanzi, and between two
    {"symbols", u"©¤", 2, 2},
    {"loose-box-drawing", u"╙ъ╓", 2, 2},            // a line to the right that meets a letter, the end
    {"controls", u"a\u0001\u007F\u0085b", 3, 12},    // C0, DEL, C1
    {"private-use", u"\uE000\U000F0000", 2, 8},
    {"replacement", u"你\uFFFD好", 1, 2},
    {"unassigned", u"\u0378", 1, 4},
};

const SignCase* CaseOf(std::string_view sign)
{
    const auto found = std::ranges::find(kCases, sign, &SignCase::sign);
    return found == kCases.end() ? nullptr : &*found;
}

TEST(Signs, EachSignAloneAddsItsCountTimesItsWeight)
{
    for (const SignRow& row : kSigns) {
        SCOPED_TRACE(row.name);
        const SignCase* const signCase = CaseOf(row.name);
        if (signCase == nullptr) {
            ADD_FAILURE() << "the sign " << row.name << " has no case here";
            continue;
        }
        const Score score = ScoreOf(signCase->text);
        for (const SignRow& other : kSigns)
            EXPECT_EQ(score[other.sign], other.sign == row.sign ? signCase->count : 0) << other.name;
        EXPECT_EQ(score.Share(row.sign), signCase->share);
        EXPECT_EQ(score.Total(), signCase->share);
    }
}

TEST(Signs, EachCaseIsOfASign)
{
    for (const SignCase& signCase : kCases)
        EXPECT_TRUE(std::ranges::any_of(kSigns, [&](const SignRow& row) { return row.name == signCase.sign; }))
            << signCase.sign << " is no sign's name";
}

// Names are what --explain shows and the cases are found by; the reasons are for reading.
TEST(Signs, EachHasItsOwnNameAndAReason)
{
    std::set<std::string_view> names;
    for (const SignRow& row : kSigns) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " is named twice";
        EXPECT_FALSE(row.reason.empty()) << row.name;
    }
}

// Simplified or traditional alone, ASCII words and a format's letters beside hanzi, Japanese,
// Korean and Russian, and tables and trees in box drawing are no sign.
TEST(Signs, RightTextShowsNone)
{
    const std::vector<std::u16string_view> texts{
        u"你好，世界。",     u"按 Ctrl+C 复制",      u"臺灣",           u"共%d个文件\\n完成",
        u"ファイルを開けません", u"設定を保存しました", u"파일을 열 수 없습니다", u"Привет, мир", u"サーバー・アドレス", u"変更の説明",
        u"┌──┬──┐",         u"│ 名称 │ 说明 │",     u"├──┼──┤",        u"╔═╦═╗",
        u"├── 文件",         u"│   └── 目录",        u"└─1234 /usr/bin/sh", u"\u00A0\u00A0$ man 1 bash"};
    for (const std::u16string_view text : texts) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(text)));
        EXPECT_EQ(ScoreOf(text).Total(), 0);
    }
}

} // namespace
} // namespace quwei::repair
