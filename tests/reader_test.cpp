// SPDX-License-Identifier: MIT
// How each row of kDecoders reads bytes, marks and all, against what its program made of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
        {"JavaBig5", Decoder::Java, Encoding::Big5, "\xE4\xB8\xAD\xE6\x96\x87\xA1\x80\xA1\x45\x81\x41",
         u"\u929D\u525C\uFFFD\uFFFD\uFFFD\u2022\uFFFDA"},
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

// Every character a pair reads as, of the Basic Multilingual Plane or past it (Big5's HKSCS
// readings), has bytes that read as it.
TEST(BytesOf, AreFoundForEveryCharacterAPairReadsAs)
{
    for (const auto& [decoder, encoding] : {std::pair{Decoder::Java, Encoding::Gbk},
                                            std::pair{Decoder::TextDecoder, Encoding::Big5},
                                            std::pair{Decoder::TextDecoder, Encoding::ShiftJis}}) {
        const codepage::DecoderRow& row = RowOf(decoder, encoding);
        SCOPED_TRACE(row.converter);
        const DecoderReader reader(row, std::make_shared<const ByteTable>(row));
        std::size_t beyondBmp = 0;
        for (std::size_t lead = 0x80; lead < 0x100; ++lead) {
            for (std::size_t trail = 0x40; trail < 0x100; ++trail) {
                const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
                const ReadStep step = reader.ReadOne(pair);
                if (step.c == kLost || step.length != 2)
                    continue;
                beyondBmp += step.c >= 0x10000 ? 1 : 0;
                const std::optional<std::string_view> bytes = reader.BytesOf(step.c);
                ASSERT_NE(bytes, std::nullopt) << std::hex << lead << ' ' << trail;
                EXPECT_EQ(reader.ReadOne(*bytes), (ReadStep{step.c, bytes->size()})) << std::hex << lead << ' ' << trail;
            }
        }
        if (encoding == Encoding::Big5) {
            EXPECT_GT(beyondBmp, 0U);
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

} // namespace
} // namespace quwei::repair
