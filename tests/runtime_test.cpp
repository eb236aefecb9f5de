// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "conversion/runtime.h"

namespace quwei {
namespace {

// Pins down how text is read as a 32-bit integer and how integers are written as decimal and
// hexadecimal text. Each row pairs a text with its number, or with nullopt where reading must
// fail, and both tables run through one parameterized test. The writers are checked against fixed
// strings, and then their NumberText overloads against the plain ones.
struct StrToIntCase {
    std::string text;
    std::optional<std::int32_t> expected;
};

class StrToIntTest : public testing::TestWithParam<StrToIntCase> {};

TEST_P(StrToIntTest, ReadsOrFails)
{
    // GoogleTest shows a struct it has no printer for as raw bytes, so the quoted text is what
    // identifies a failing row.
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().expected) << '"' << GetParam().text << '"';
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The sign applies to the whole magnitude, in hexadecimal too: -$80000000 is 2147483648 negated,
// which just fits as kMin. Leading zeros do not count as overflow, however many digits they add.
INSTANTIATE_TEST_SUITE_P(Accepted, StrToIntTest,
                         testing::ValuesIn(std::vector<StrToIntCase>{
                             {"188", 188}, {"0", 0}, {"007", 7}, {" 188", 188}, {"   188", 188},
                             {"+188", 188}, {"-1", -1}, {"-0", 0}, {" -42", -42},
                             {"$BC", 188}, {"$bc", 188}, {"xBC", 188}, {"XBC", 188},
                             {"0xBC", 188}, {"0XbC", 188}, {"-$BC", -188}, {"+0x10", 16},
                             {"2147483647", kMax}, {"-2147483648", kMin},
                             {"$7FFFFFFF", kMax}, {"-$80000000", kMin}, {"00000000000000000001", 1},
                         }));

// Spaces may only lead: one after the sign, after the prefix or at the end fails, as does a
// leading tab. $80000000 is 2147483648, one more than kMax, and must fail rather than wrap round
// to kMin.
INSTANTIATE_TEST_SUITE_P(Rejected, StrToIntTest,
                         testing::ValuesIn(std::vector<StrToIntCase>{
                             {"", std::nullopt}, {" ", std::nullopt}, {"-", std::nullopt}, {"+", std::nullopt},
                             {"12a", std::nullopt}, {"188 ", std::nullopt}, {"1 88", std::nullopt},
                             {"\t188", std::nullopt}, {"--1", std::nullopt}, {"+-1", std::nullopt},
                             {"- 1", std::nullopt}, {"$", std::nullopt}, {"0x", std::nullopt},
                             {"$G", std::nullopt}, {"0x-1", std::nullopt}, {"$ 1", std::nullopt},
                             {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
                             {"$80000000", std::nullopt}, {"99999999999999999999", std::nullopt},
                             {"1.5", std::nullopt}, {"1e3", std::nullopt}, {std::string(1 << 20, '9'), std::nullopt},
                         }));

TEST(IntToStr, WritesDecimalWithoutLeadingZeros)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(188), "188");
    EXPECT_EQ(IntToStr(-1), "-1");
    EXPECT_EQ(IntToStr(kMin), "-2147483648");
}

TEST(IntToHex, WritesUpperCasePaddedToTheDigits)
{
    EXPECT_EQ(IntToHex(0, 2), "00");
    EXPECT_EQ(IntToHex(0x5E, 2), "5E");
    EXPECT_EQ(IntToHex(0xFE, 2), "FE");
    EXPECT_EQ(IntToHex(0xABC, 2), "ABC");
    EXPECT_EQ(IntToHex(0xA, 4), "000A");
    EXPECT_EQ(IntToHex(0xFFFFFFFF, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(0x5E, 10), "000000005E");
}

// The texts written into a buffer, for tables, are the same texts.
TEST(NumberText, IsTheSameTextWithoutAllocating)
{
    for (const std::int32_t value : {0, 7, 188, -1, 8835, kMin, std::numeric_limits<std::int32_t>::max()}) {
        NumberText buffer;
        EXPECT_EQ(IntToStr(value, buffer), IntToStr(value));
        for (const int digits : {0, 2, 4, 8, 12}) {
            const auto bits = static_cast<std::uint32_t>(value);
            // With a buffer the padding stops at eight digits, so a width of 12 must give the text
            // of width 8. The plain overload pads further, as 0x5E at width 10 shows.
            EXPECT_EQ(IntToHex(bits, digits, buffer), IntToHex(bits, std::min(digits, 8))) << value << ' ' << digits;
        }
    }
}

} // namespace
} // namespace quwei
