// SPDX-License-Identifier: MIT
// The rows of the table of encodings, each read and written by its converter.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "codepage/codepage.h"
#include "codepage/converter.h"
#include "codepage/encodings.h"
#include "support/param_name.h"

namespace quwei::codepage {
namespace {

TEST(Encodings, EveryRowOpensItsConverter)
{
    for (const EncodingRow& row : kEncodings) {
        SCOPED_TRACE(row.name);
        EXPECT_NO_THROW(Converter{row.encoding});
    }
}

// MayEncode answers for Encode where it says no: each character of the BMP that a converter
// writes, it lets through. A converter of single bytes lacks most of them.
TEST(Encodings, MayEncodeRefusesOnlyWhatEncodeCannotWrite)
{
    for (const EncodingRow& row : kEncodings) {
        SCOPED_TRACE(row.name);
        Converter converter(row.encoding);
        std::size_t refused = 0;
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const std::u16string text(1, static_cast<char16_t>(c));
            const bool may = converter.MayEncode(text);
            if (!may) {
                ++refused;
                ASSERT_FALSE(converter.Encode(text)) << "U+" << std::hex << static_cast<std::uint32_t>(c);
            }
        }
        EXPECT_EQ(refused > 60'000, std::string_view(row.name).starts_with("windows-1") ||
                                        std::string_view(row.name).starts_with("CP") || row.encoding == Encoding::Latin1);
    }
    Converter latin1(Encoding::Latin1);
    EXPECT_TRUE(latin1.MayEncode(u"caf\u00E9 \U0001F600"));
    EXPECT_FALSE(latin1.MayEncode(u"caf\u00E9 \u4E2D"));
}

// GBK file names as zip tools on Linux show them, read as a DOS or Windows code page (Python's
// codecs made these).
struct ReadAs {
    std::string name;
    Encoding codePage;
    std::string text;
    std::string shown;
};

class GbkReadAs : public testing::TestWithParam<ReadAs> {};

TEST_P(GbkReadAs, TheCodePageShowsTheBytesAndGivesThemBack)
{
    Converter gbk(Encoding::Gbk);
    Converter codePage(GetParam().codePage);
    const std::optional<std::string> bytes = gbk.Encode(*Utf8ToUtf16(GetParam().text));
    ASSERT_TRUE(bytes);
    const Converter::Decoding shown = codePage.Decode(*bytes);
    ASSERT_EQ(shown.kind, Converter::Decoding::Kind::Text);
    EXPECT_EQ(Utf16ToUtf8(shown.text), GetParam().shown);
    EXPECT_EQ(codePage.Encode(shown.text), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    FileNames, GbkReadAs,
    testing::ValuesIn(std::vector<ReadAs>{
        {"Cp866", Encoding::Cp866, "雨中", "╙ъ╓╨"},
        {"Cp437", Encoding::Cp437, "你好，世界", "─π║├ú¼╩└╜τ"},
        {"Cp850", Encoding::Cp850, "无法打开文件", "╬ÌÀ¿┤‗┐¬╬─╝■"},
        {"Windows1250", Encoding::Windows1250, "无法打开文件", "ÎŢ·¨´ňżŞÎÄĽţ"},
        {"Windows1251", Encoding::Windows1251, "你好，世界", "ДгєГЈ¬КАЅз"},
    }),
    testing_support::ByName{});

// Read in one pass, every lone byte, every pair from 80 up and sequences of other shapes read as
// Decode reads each alone: by GB 18030's converter and by that of every row of kDecoders.
TEST(DecodeEach, TellsWhatDecodeTellsOfEachSequenceAlone)
{
    std::vector<std::string> sequences{"", "\n", "A\xD6", "\xD6\n", "\xD6\xD0\xD6", "\x81\x30", "\x81\x30\x81\x30",
                                       "\x84\x31\xA4\x39", "\x80"};
    for (int byte = 0; byte < 0x100; ++byte)
        sequences.emplace_back(1, static_cast<char>(byte));
    for (int lead = 0x80; lead < 0x100; ++lead) {
        for (int trail = 0; trail < 0x100; ++trail)
            sequences.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
    const std::vector<std::string_view> views(sequences.begin(), sequences.end());
    std::vector<std::pair<std::string, Converter>> converters;
    converters.emplace_back("GB 18030", Converter(Encoding::Gb18030));
    for (const DecoderRow& row : kDecoders)
        converters.emplace_back(row.converter, Converter(row));
    for (auto& [name, converter] : converters) {
        SCOPED_TRACE(name);
        std::vector<Converter::Decoding> each;
        converter.DecodeEach(views, [&](std::size_t i, Converter::Decoding::Kind kind, std::u16string_view text) {
            ASSERT_EQ(i, each.size());
            each.push_back({kind, std::u16string(text)});
        });
        ASSERT_EQ(each.size(), sequences.size());
        for (std::size_t i = 0; i < sequences.size(); ++i) {
            const Converter::Decoding alone = converter.Decode(sequences[i]);
            SCOPED_TRACE(testing::Message() << "sequence " << i);
            ASSERT_EQ(each[i].kind, alone.kind);
            ASSERT_EQ(each[i].text, alone.text);
        }
    }
}

} // namespace
} // namespace quwei::codepage
