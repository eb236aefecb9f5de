// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "codepage/codepage.h"
#include "conversion/hexpair.h"

namespace quwei {
namespace {

// Checks that two upper-case hex digits are read as a number from 0 to 255 and that other text
// gives an error code through the same int. One parameterized test runs every table of cases,
// where the expected value is either the number or the code. The last tests check the message of
// each code and that codes and numbers cannot be confused.
struct HexPairCase {
    std::string text;
    int expected;
};

class HexPairToIntTest : public testing::TestWithParam<HexPairCase> {};

TEST_P(HexPairToIntTest, ReadsValueOrErrorCode)
{
    EXPECT_EQ(HexPairToInt(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, HexPairToIntTest,
                         testing::ValuesIn(std::vector<HexPairCase>{
                             {"00", 0}, {"5E", 94}, {"A1", 161}, {"FF", 255}, {"09", 9}, {"9A", 154},
                         }));

INSTANTIATE_TEST_SUITE_P(LowerCase, HexPairToIntTest,
                         testing::ValuesIn(std::vector<HexPairCase>{
                             {"5e", kLowerCaseHex}, {"e5", kLowerCaseHex}, {"ff", kLowerCaseHex},
                             // The first character is judged before the second looks at all.
                             {"a!", kLowerCaseHex}, {"Af", kLowerCaseHex},
                         }));

// The first character decides here too: "!a" is not hex although a lower-case digit follows, and g
// is not hex in either case. The string with a NUL needs its explicit length, or it would end at
// once and be judged for its length. The hanzi is two bytes in code page 936, so it passes the
// length check and fails on its bytes.
INSTANTIATE_TEST_SUITE_P(NotHex, HexPairToIntTest,
                         testing::ValuesIn(std::vector<HexPairCase>{
                             {"G1", kNotHex}, {"1G", kNotHex}, {"g1", kNotHex}, {"!a", kNotHex},
                             {" 1", kNotHex}, {"1 ", kNotHex}, {std::string("\0" "1", 2), kNotHex},
                             {*codepage::ToCp936("啊"), kNotHex}, {"\xFF\xFF", kNotHex},
                         }));

// Length counts before content: "05E" holds nothing but hex digits, and the space in "5E " is not
// trimmed.
INSTANTIATE_TEST_SUITE_P(WrongLength, HexPairToIntTest,
                         testing::ValuesIn(std::vector<HexPairCase>{
                             {"", kWrongLength}, {"5", kWrongLength}, {"05E", kWrongLength},
                             {"5E ", kWrongLength}, {"123", kWrongLength},
                         }));

TEST(ReaderMessage, EachCodeHasItsText)
{
    EXPECT_EQ(codepage::FromCp936(ReaderMessage(kWrongLength)), "长度不对，只能是两个!");
    EXPECT_EQ(codepage::FromCp936(ReaderMessage(kLowerCaseHex)), "字母小写了，需要大写!");
    EXPECT_EQ(codepage::FromCp936(ReaderMessage(kNotHex)), "非16进制数据!");
}

TEST(HexPairToInt, EveryErrorCodeIsAtOrAboveTheThreshold)
{
    for (int code : {kWrongLength, kLowerCaseHex, kNotHex})
        EXPECT_GE(code, kReaderError);
    // FF gives 255, the largest value a pair can have, so one comparison with kReaderError tells a
    // value from an error.
    EXPECT_LT(HexPairToInt("FF"), kReaderError);
}

} // namespace
} // namespace quwei
