// SPDX-License-Identifier: MIT
// The rows of the table of encodings, each read and written by its converter.
#include <gtest/gtest.h>

#include <optional>
#include <string>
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

} // namespace
} // namespace quwei::codepage
