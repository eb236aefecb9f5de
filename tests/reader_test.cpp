// SPDX-License-Identifier: MIT
// How each row of kDecoders reads bytes, marks and all, against what its program made of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/codepage.h"
#include "repair/reader.h"
#include "support/param_name.h"

namespace quwei::repair {
namespace {

using codepage::Decoder;
using codepage::Encoding;

const codepage::DecoderRow& RowOf(Decoder decoder, Encoding encoding)
{
    return *std::ranges::find_if(codepage::kDecoders, [&](const codepage::DecoderRow& row) {
        return row.decoder == decoder && row.encoding == encoding;
    });
}

// Bytes that show a row's own rules, and the text the real program made of them (node's
// TextDecoder, java, python3 with errors='replace', uconv with substitution, iconv -c): UTF-8's
// 中文 first, then pairs it cannot read.
struct ReadCase {
    std::string name;
    Decoder decoder;
    Encoding encoding;
    std::string bytes;
    std::u16string text;
};

class Reads : public testing::TestWithParam<ReadCase> {};

TEST_P(Reads, AsTheProgramDid)
{
    const codepage::DecoderRow& row = RowOf(GetParam().decoder, GetParam().encoding);
    const DecoderReader reader(row, std::make_shared<const ByteTable>(row));
    EXPECT_EQ(codepage::Utf16ToUtf8(reader.Read(GetParam().bytes)), codepage::Utf16ToUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    EachDecoder, Reads,
    testing::ValuesIn(std::vector<ReadCase>{
        // A2E3 is Java's euro sign; a trail that nothing starts goes with its lead.
        {"JavaGbk", Decoder::Java, Encoding::Gbk, "\xE4\xB8\xAD\xE6\x96\x87\xA2\xE3", u"\u6D93\uE15F\u6783\u20AC"},
        // Python marks the lead of a pair of the user-defined area (A6D9) alone and reads its trail
        // again, with the byte after it.
        {"PythonGbk", Decoder::PythonReplace, Encoding::Gbk, "\xE4\xB8\xAD\xE6\x96\x87 \xA6\xD9\x80\xAD\x41\xE7\xA0\xE7",
         u"\u6D93\uFFFD\u93C2\uFFFD \uFFFD\u8CED\u747C\u942E\uFFFD"},
        {"JavaBig5", Decoder::Java, Encoding::Big5, "\xE4\xB8\xAD\xE6\x96\x87\xA1\x80\xA1\x45\x81\x41",
         u"\u929D\u525C\uFFFD\uFFFD\uFFFD\u2022\uFFFDA"},
        // Python reads signs as Big5's older mapping does, and no euro sign, whose lead it marks alone.
        {"PythonBig5", Decoder::PythonReplace, Encoding::Big5, "\xE4\xB8\xAD\xE6\x96\x87\xA1\x45\xA2\x44\xA3\xE1\x41",
         u"\u929D\u525C\uFFFD\uFFFD\u2022\u00A5\uFFFD\u5280"},
        // Node's ICU swaps three controls, as ICU's own Shift_JIS does.
        {"NodeShiftJis", Decoder::TextDecoder, Encoding::ShiftJis, "\xE4\xB8\xAD\xE6\x96\x87\x1A\x81\x7F\x1C",
         u"\u8373\uFF6D\u8B41\uFFFD\u001C\uFFFD\u001A\u007F"},
        {"JavaShiftJis", Decoder::Java, Encoding::ShiftJis, "\xE4\xB8\xAD\xE6\x96\x87\x87\x40\x81\x91\x81\xA0\x81\x80",
         u"\u8373\uFF6D\u8B41\uFFFD\uFFFD@\u00A2\u25A1\u00F7"},
        {"PythonShiftJis", Decoder::PythonReplace, Encoding::ShiftJis, "\xE4\xB8\xAD\xE6\x96\x87\x81\x5C\x87\x40\xFA\x40",
         u"\u8373\uFF6D\u8B41\uFFFD\u2015\uFFFD@\uFFFD@"},
        {"IcuShiftJis", Decoder::IcuSubstitute, Encoding::ShiftJis, "\xE4\xB8\xAD\xE6\x96\x87\x80\xEF\x40\x81\x20",
         u"\u8373\uFF6D\u8B41\u301D\uFFFD\u001A "},
        {"NodeEucKr", Decoder::TextDecoder, Encoding::EucKr, "\xE4\xB8\xAD\xE6\x96\x87\xA1\xA0\xA1\x8E\x81\x41",
         u"\u8A1D\uFFFD\u0096\u0087\uFFFD\uFFFD\uFFFD\u0081A"},
        {"JavaEucKr", Decoder::Java, Encoding::EucKr, "\xE4\xB8\xAD\xE6\x96\x87\xA2\xE8\xA1\x80\xC9\xA1\xA1",
         u"\u8A1D\uFFFD\uFFFD\uFFFD\u327E\uFFFD\uFFFD\u3000"},
        {"PythonEucKr", Decoder::PythonReplace, Encoding::EucKr, "\xE4\xB8\xAD\xE6\x96\x87\xA2\xE6\xA1\x80\x80",
         u"\u8A1D\uFFFD\uFFFD\uFFFD\uFFFD\u20AC\uFFFD\uFFFD\uFFFD"},
        {"IcuEucKr", Decoder::IcuSubstitute, Encoding::EucKr, "\xE4\xB8\xAD\xE6\x96\x87\xA1\x41\xA1\xA0\x8E",
         u"\u8A1D\uFFFD\u0096\u0087\u001AA\uFFFD\u001A"},
        {"IconvBig5", Decoder::IconvDrop, Encoding::Big5, "\xE4\xB8\xAD\xE6\x96\x87\x81\x41\xA1\x80\xA3\xE1\xA3\xE7\x41",
         u"\u929D\u525CA\u0080\u20ACA"},
        {"IconvShiftJis", Decoder::IconvDrop, Encoding::ShiftJis,
         "\xE4\xB8\xAD\xE6\x96\x87\x5C\x7E\x87\x40\x81\xAD\xFA\x40", u"\u8373\uFF6D\u8B41\u203E@"},
    }),
    testing_support::ByName{});

// The search writes each character it guesses in the bytes the program reads as it.
TEST(BytesOf, AreWhatTheProgramReadsAsTheCharacter)
{
    const codepage::DecoderRow& java = RowOf(Decoder::Java, Encoding::Gbk);
    const DecoderReader reader(java, std::make_shared<const ByteTable>(java));
    ASSERT_NE(reader.BytesOf(U'\u20AC'), std::nullopt);
    EXPECT_EQ(*reader.BytesOf(U'\u20AC'), "\xA2\xE3");
    EXPECT_EQ(reader.BytesOf(U'\uE76C'), std::nullopt); // the converter's reading of A2E3
    ASSERT_NE(reader.BytesOf(U'\u4E2D'), std::nullopt);
    EXPECT_EQ(*reader.BytesOf(U'\u4E2D'), "\xD6\xD0");
}

// Every character a byte or a pair reads as, by every row that marks what it lost, has bytes
// that read as it.
TEST(BytesOf, AreFoundForEveryCharacterReadByAnyRow)
{
    for (const codepage::DecoderRow& row : codepage::kDecoders) {
        if (!row.marksLoss)
            continue;
        SCOPED_TRACE(std::string(row.program) + ", " + row.converter);
        const DecoderReader reader(row, std::make_shared<const ByteTable>(row));
        for (std::size_t code = 0x80; code < 0x10000; ++code) {
            const std::string bytes = code < 0x100 ? std::string(1, static_cast<char>(code))
                                                   : std::string{static_cast<char>(code >> 8), static_cast<char>(code)};
            const ReadStep step = reader.ReadOne(bytes);
            if (step.c == kLost || step.length != bytes.size())
                continue;
            const std::optional<std::string_view> found = reader.BytesOf(step.c);
            ASSERT_NE(found, std::nullopt) << std::hex << code;
            EXPECT_EQ(reader.ReadOne(*found), (ReadStep{step.c, found->size()})) << std::hex << code;
        }
    }
}

// The search keeps one reader for rows that read alike: rows that differ in their marks alone
// are two.
TEST(ReadsAlike, TellsRowsApartByTheirMarks)
{
    EXPECT_TRUE(ReadsAlike(RowOf(Decoder::TextDecoder, Encoding::Gbk), RowOf(Decoder::IcuSubstitute, Encoding::Gbk)));
    EXPECT_FALSE(
        ReadsAlike(RowOf(Decoder::TextDecoder, Encoding::EucKr), RowOf(Decoder::IcuSubstitute, Encoding::EucKr)));
    EXPECT_FALSE(ReadsAlike(RowOf(Decoder::Java, Encoding::ShiftJis), RowOf(Decoder::PythonReplace, Encoding::ShiftJis)));
}

// The search reads a mark through sets of bytes, in ascending order, as it read the lists they
// were: ranges that start, end or cross a word of the set keep every byte they hold, and no other.
TEST(ByteSet, HoldsEachByteOfARangeInOrder)
{
    struct RangeCase {
        unsigned first;
        unsigned end;
    };
    for (const RangeCase range : {RangeCase{0x80, 0xC0}, RangeCase{0xC2, 0xF5}, RangeCase{0x3E, 0x42},
                                  RangeCase{0x00, 0x40}, RangeCase{0x40, 0x100}, RangeCase{0x90, 0x90}}) {
        SCOPED_TRACE(std::to_string(range.first) + " to " + std::to_string(range.end));
        std::vector<unsigned> bytes;
        ByteSet::Range(range.first, range.end).ForEach([&](unsigned char byte) { bytes.push_back(byte); });
        std::vector<unsigned> expected;
        for (unsigned byte = range.first; byte < range.end; ++byte)
            expected.push_back(byte);
        EXPECT_EQ(bytes, expected);
        EXPECT_EQ(ByteSet::Range(range.first, range.end).Size(), expected.size());
    }
    ByteSet some;
    for (const unsigned byte : {0x81U, 0xA0U, 0xBFU, 0xC0U, 0xFEU})
        some.Add(static_cast<unsigned char>(byte));
    std::vector<unsigned> within;
    (some & ByteSet::Range(0xA0, 0xC0)).ForEach([&](unsigned char byte) { within.push_back(byte); });
    EXPECT_EQ(within, (std::vector<unsigned>{0xA0, 0xBF}));
}

} // namespace
} // namespace quwei::repair
