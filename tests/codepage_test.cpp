// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "codepage/codepage.h"

namespace quwei::codepage {
namespace {

// The number of code points in valid UTF-8 text.
std::size_t CodePoints(const std::string& utf8)
{
    // Counts the bytes that start a character and skips continuation bytes, whose top bits are 10.
    // For 啊, E5 95 8A, only E5 counts.
    std::size_t count = 0;
    for (char byte : utf8)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return count;
}

// Walks all 94 * 94 = 8836 pairs, the cells GB 2312 leaves empty included. Coming back to the same
// bytes also proves that no two pairs share a character.
TEST(Cp936, EveryPairOfTheGridDecodesToOneCharacterAndBack)
{
    for (int high = 0xA1; high <= 0xFE; ++high) {
        for (int low = 0xA1; low <= 0xFE; ++low) {
            const std::string pair{static_cast<char>(high), static_cast<char>(low)};
            const std::string text = FromCp936(pair);
            // Names the failing pair in hex, which the assertions alone would not show.
            SCOPED_TRACE(testing::Message() << std::hex << high << ' ' << low);
            ASSERT_EQ(CodePoints(text), 1u);
            ASSERT_NE(text, "\xEF\xBF\xBD"); // U+FFFD: the pair would have been lost
            ASSERT_EQ(ToCp936(text), pair);
        }
    }
}

struct KnownCase {
    std::string text;
    std::string bytes;
};

// Each case is checked in both directions, so only text that survives the round trip belongs in
// the table. A character that turns into a question mark does not.
class KnownCharacters : public testing::TestWithParam<KnownCase> {};

TEST_P(KnownCharacters, EncodeAndDecode)
{
    EXPECT_EQ(ToCp936(GetParam().text), GetParam().bytes);
    EXPECT_EQ(FromCp936(GetParam().bytes), GetParam().text);
}

// The literal before "a" is split because a hex escape would take the a as another digit. The
// explicit length 3 keeps the text from ending at its zero byte.
INSTANTIATE_TEST_SUITE_P(Table, KnownCharacters,
                         testing::ValuesIn(std::vector<KnownCase>{
                             {"", ""},
                             {"AHG 188", "AHG 188"},
                             {"啊", "\xB0\xA1"},
                             {"！", "\xA3\xA1"},
                             {"　", "\xA1\xA1"},
                             {"座", "\xD7\xF9"},
                             {"丂", "\x81\x40"}, // in the code page, outside GB 2312
                             {"啊a", "\xB0\xA1" "a"},
                             {std::string("a\0b", 3), std::string("a\0b", 3)},
                         }));

TEST(Cp936, CharactersTheCodePageLacksBecomeQuestionMarks)
{
    EXPECT_EQ(ToCp936("😀"), "?");
    // One question mark stands for the whole character, not for each of its four UTF-8 bytes.
    EXPECT_EQ(ToCp936("a😀啊"), "a?\xB0\xA1");
    EXPECT_EQ(ToCp936("한"), "?");
}

// ICU's own substitution would drop these without a trace, so that 啊 with a zero width space
// pasted behind it would pass as one character.
TEST(Cp936, DefaultIgnorableCodePointsBecomeQuestionMarksToo)
{
    for (const char* ignorable : {"\u200B", "\u00AD", "\u200D", "\uFEFF", "\u2060", "\u034F", "\u180E",
                                  "\U000E0001", "\U000E0100"}) {
        // The bytes E5 95 8A are 啊. The failure message prints the code point escaped, as it would
        // be invisible otherwise.
        EXPECT_EQ(ToCp936(std::string("\xE5\x95\x8A") + ignorable), "\xB0\xA1?") << testing::PrintToString(ignorable);
    }
}

TEST(Cp936, InvalidUtf8IsReportedNotConverted)
{
    // In order: a byte UTF-8 never uses, 啊 in code page 936, an overlong zero, a cut sequence, a
    // surrogate, and a stray continuation byte after good text. The last shows that no converted
    // part is returned.
    for (const std::string bad : {"\xFF", "\xB0\xA1", "\xC0\x80", "\xE5\x95", "\xED\xA0\x80", "a\x80"})
        EXPECT_EQ(ToCp936(bad), std::nullopt) << testing::PrintToString(bad);
}

TEST(Cp936, BytesThatFormNoCharacterDecodeToReplacementCharacters)
{
    // B0 is a lead byte with no second byte after it.
    const std::string text = FromCp936("\xB0");
    EXPECT_EQ(text, "\xEF\xBF\xBD");
}

TEST(Cp936, LargeTextConvertsWhole)
{
    std::string utf8;
    for (int i = 0; i < 100000; ++i)
        utf8 += "啊a";
    const std::optional<std::string> bytes = ToCp936(utf8);
    ASSERT_TRUE(bytes);
    // Each round is 4 bytes in UTF-8 and 3 in the code page, so 400000 bytes become 300000.
    EXPECT_EQ(bytes->size(), 300000u);
    EXPECT_EQ(FromCp936(*bytes), utf8);
}

} // namespace
} // namespace quwei::codepage
