// SPDX-License-Identifier: MIT
// GB 18030 as its 2022 edition maps it, wherever the program reads or writes GB 18030.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage/converter.h"
#include "codepage/encodings.h"

namespace quwei::codepage {
namespace {

// The characters GB 18030-2022 moved out of private use, from the standard's table.
struct Moved {
    std::string twoBytes;
    char16_t edition2005; // the private-use point the 2005 edition gave the two bytes
    char16_t edition2022;
    std::string fourByteTwin; // the 2005 edition's bytes of the 2022 character
};

// The 2022 characters do not run in step with the two bytes: A6DA gives FE12 and A6DB gives FE11.
// The four-byte twins follow the character instead, and their last byte runs from 30 to 39 before
// the third goes up, so 9FB6 at 82359039 is followed by 9FB7 at 82359130.
const std::vector<Moved> kMoved{
    {"\xA6\xD9", 0xE78D, 0xFE10, "\x84\x31\x82\x36"}, {"\xA6\xDA", 0xE78E, 0xFE12, "\x84\x31\x82\x38"},
    {"\xA6\xDB", 0xE78F, 0xFE11, "\x84\x31\x82\x37"}, {"\xA6\xDC", 0xE790, 0xFE13, "\x84\x31\x82\x39"},
    {"\xA6\xDD", 0xE791, 0xFE14, "\x84\x31\x83\x30"}, {"\xA6\xDE", 0xE792, 0xFE15, "\x84\x31\x83\x31"},
    {"\xA6\xDF", 0xE793, 0xFE16, "\x84\x31\x83\x32"}, {"\xA6\xEC", 0xE794, 0xFE17, "\x84\x31\x83\x33"},
    {"\xA6\xED", 0xE795, 0xFE18, "\x84\x31\x83\x34"}, {"\xA6\xF3", 0xE796, 0xFE19, "\x84\x31\x83\x35"},
    {"\xFE\x59", 0xE81E, 0x9FB4, "\x82\x35\x90\x37"}, {"\xFE\x61", 0xE826, 0x9FB5, "\x82\x35\x90\x38"},
    {"\xFE\x66", 0xE82B, 0x9FB6, "\x82\x35\x90\x39"}, {"\xFE\x67", 0xE82C, 0x9FB7, "\x82\x35\x91\x30"},
    {"\xFE\x6D", 0xE832, 0x9FB8, "\x82\x35\x91\x31"}, {"\xFE\x7E", 0xE843, 0x9FB9, "\x82\x35\x91\x32"},
    {"\xFE\x90", 0xE854, 0x9FBA, "\x82\x35\x91\x33"}, {"\xFE\xA0", 0xE864, 0x9FBB, "\x82\x35\x91\x34"},
};

// The kind is checked with EXPECT because gtest's ASSERT macros return without a value and so
// cannot stand in a function that returns a string. After a mismatch the caller still compares
// whatever text came back.
std::u16string Text(std::string_view bytes, Converter& converter)
{
    const Converter::Decoding decoding = converter.Decode(bytes);
    EXPECT_EQ(decoding.kind, Converter::Decoding::Kind::Text);
    return decoding.text;
}

TEST(Gb18030Edition2022, EachMovedCharacterIsReadFromBothItsCodesAndWrittenAsItsTwoBytes)
{
    Converter gb18030(Encoding::Gb18030);
    for (const Moved& moved : kMoved) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<int>(moved.edition2022));
        EXPECT_EQ(Text(moved.twoBytes, gb18030), std::u16string(1, moved.edition2022));
        EXPECT_EQ(Text(moved.fourByteTwin, gb18030), std::u16string(1, moved.edition2022));
        EXPECT_EQ(gb18030.Encode(std::u16string(1, moved.edition2022)), moved.twoBytes);
        // Writing is many to one: E78D and FE10 both become A6D9, which reads back as FE10. The
        // private-use point and the four-byte twin are therefore accepted but do not survive a
        // round trip.
        EXPECT_EQ(gb18030.Encode(std::u16string(1, moved.edition2005)), moved.twoBytes);
    }
}

TEST(Gb18030Edition2022, AStreamReadsAsTheWholeDoes)
{
    std::string bytes;
    std::u16string expected;
    for (const Moved& moved : kMoved) {
        bytes += moved.twoBytes + moved.fourByteTwin;
        expected += {moved.edition2022, moved.edition2022};
    }
    Converter gb18030(Encoding::Gb18030);
    std::u16string text;
    // Cut inside a four-byte sequence, so that the converter carries it over.
    gb18030.Read(std::string_view(bytes).substr(0, 5), false, text);
    // The first five bytes were A6 D9 and 84 31 82, so this piece opens with 36, the last byte of
    // the first twin. It is passed with true as the final piece, and the split sequence must come
    // out as one FE10 and not count as invalid.
    gb18030.Read(std::string_view(bytes).substr(5), true, text);
    EXPECT_EQ(text, expected);
    EXPECT_EQ(gb18030.Invalid(), 0u);
}

TEST(Gb18030Edition2022, A3A0IsTheIdeographicSpaceAndALone80TheEuroSign)
{
    Converter gb18030(Encoding::Gb18030);
    EXPECT_EQ(Text("\xA3\xA0", gb18030), u"\u3000");
    EXPECT_EQ(Text("\x80", gb18030), u"€");
    // The literal is split because a hex escape takes in every hex digit that follows, and b is
    // one.
    EXPECT_EQ(Text("a\x80" "b", gb18030), u"a€b");
    // Both are still written as before: the ideographic space as A1A1, the euro sign as A2E3.
    EXPECT_EQ(gb18030.Encode(u"\u3000"), "\xA1\xA1");
    EXPECT_EQ(gb18030.Encode(u"€"), "\xA2\xE3");
    std::u16string text;
    // The lone 80 is valid and gives the euro sign, while FF becomes U+FFFD, so just one of the
    // two bytes is counted as invalid.
    gb18030.Read("\x80\xFF", true, text);
    EXPECT_EQ(text, u"€\uFFFD");
    EXPECT_EQ(gb18030.Invalid(), 1u);
}

// The same bytes must read differently here: A6D9 stays at the private-use point E78D, where GB
// 18030 gives FE10. FE10 then has no code in this table, and Encode returns nullopt for it.
TEST(Gb18030Edition2022, CodePage936KeepsWindowsOwnTable)
{
    Converter gbk(Encoding::Gbk);
    EXPECT_EQ(Text("\xA6\xD9", gbk), u"\uE78D");
    EXPECT_EQ(Text("\xFE\x59", gbk), u"\uE81E");
    EXPECT_EQ(gbk.Encode(u"\uFE10"), std::nullopt);
}

TEST(Gb18030Edition2022, TheLookUpsOfOneCharacterFollowIt)
{
    // These free functions take the encoding on each call instead of a Converter, so they are
    // checked apart to agree with it in both directions.
    EXPECT_EQ(Encode(Encoding::Gb18030, U'\uFE10'), "\xA6\xD9");
    const Decoded decoded = DecodeOne(Encoding::Gb18030, "\xA6\xD9");
    EXPECT_EQ(decoded.kind, Decoded::Kind::Character);
    EXPECT_EQ(decoded.c, U'\uFE10');
}

} // namespace
} // namespace quwei::codepage
