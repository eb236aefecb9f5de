// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/quwei.h"
#include "param_name.h"

namespace quwei::cli {
namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

Result Quwei(std::vector<std::string> args)
{
    args.insert(args.begin(), "quwei");
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int code = Run(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

const std::string kExclamationBlock = "区位组        区码：03  位码：01\n"
                                      "内码组        高位：A3  低位：A1\n"
                                      "汉字组        汉字：！\n"
                                      "顺序组        十进：188  26进：AHG\n"
                                      "26进制数字组  00 07 06\n";

TEST(Quwei, PrintsTheFiveGroupsOfTheCellFound)
{
    const Result result = Quwei({"char", "！"});
    EXPECT_EQ(result.code, kExitFilled);
    EXPECT_EQ(result.out, kExclamationBlock);
    EXPECT_EQ(result.err, "");
}

// ---- One JSON object, the source fields as given.

struct JsonCase {
    std::string name;
    std::vector<std::string> args;
    std::string expected;
};

class JsonOutput : public testing::TestWithParam<JsonCase> {};

TEST_P(JsonOutput, IsOneLineWithTheTenFields)
{
    const Result result = Quwei(GetParam().args);
    EXPECT_EQ(result.code, kExitFilled);
    EXPECT_EQ(result.out, GetParam().expected + "\n");
    EXPECT_EQ(result.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, JsonOutput,
    testing::ValuesIn(std::vector<JsonCase>{
        {"RowCell", {"--json", "rowcell", "10", "01"},
         R"({"row":"10","cell":"01","high":"B0","low":"A1","char":"啊","letters":"CCG","decimal":"1410","digit0":"02","digit1":"02","digit2":"06"})"},
        {"FlagAfterSubcommand", {"euc", "B0", "A1", "--json"},
         R"({"row":"10","cell":"01","high":"B0","low":"A1","char":"啊","letters":"CCG","decimal":"1410","digit0":"02","digit1":"02","digit2":"06"})"},
        {"Char", {"--json", "char", "！"},
         R"({"row":"03","cell":"01","high":"A3","low":"A1","char":"！","letters":"AHG","decimal":"188","digit0":"00","digit1":"07","digit2":"06"})"},
        {"DecimalKeepsItsBlank", {"--json", "decimal", " 188"},
         R"({"row":"03","cell":"01","high":"A3","low":"A1","char":"！","letters":"AHG","decimal":" 188","digit0":"00","digit1":"07","digit2":"06"})"},
        {"DecimalDollarHex", {"--json", "decimal", "$BC"},
         R"({"row":"03","cell":"01","high":"A3","low":"A1","char":"！","letters":"AHG","decimal":"$BC","digit0":"00","digit1":"07","digit2":"06"})"},
        {"LettersKeepWhatFollows", {"--json", "letters", "NBV😀"},
         // FE FE is a private-use character in code page 936.
         R"({"row":"5E","cell":"5E","high":"FE","low":"FE","char":")" "\uE4C5"
         R"(","letters":"NBV😀","decimal":"8835","digit0":"0D","digit1":"01","digit2":"15"})"},
        {"Digits", {"--json", "digits", "00", "07", "06"},
         R"({"row":"03","cell":"01","high":"A3","low":"A1","char":"！","letters":"AHG","decimal":"188","digit0":"00","digit1":"07","digit2":"06"})"},
    }),
    testing_support::ByName{});

// ---- Failures: nothing on standard output, the reason on standard error.

struct FailureCase {
    std::string name;
    std::vector<std::string> args;
    int code;
    std::string err; // exact, or for usage errors a part of it
};

class Failures : public testing::TestWithParam<FailureCase> {};

TEST_P(Failures, ExitWithTheirCodeAndSayWhy)
{
    const Result result = Quwei(GetParam().args);
    EXPECT_EQ(result.code, GetParam().code);
    EXPECT_EQ(result.out, "");
    if (GetParam().code == kExitUsage)
        EXPECT_NE(result.err.find(GetParam().err), std::string::npos) << result.err;
    else
        EXPECT_EQ(result.err, GetParam().err);
}

const std::string kNoCell = "quwei: no cell of the GB 2312 grid has this code\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, Failures,
    testing::ValuesIn(std::vector<FailureCase>{
        {"LettersTooLarge", {"letters", "NBW"}, kExitRejected, "顺序号太大，找不到相应汉字(必须小于NBV)\n"},
        {"DigitsSecondEmpty", {"digits", "00", "", "zz"}, kExitRejected, "长度不对，只能是两个!\n"},
        {"DecimalTrailingBlank", {"decimal", "188 "}, kExitRejected, "十进制数据有误!\n"},
        {"CharEmoji", {"char", "😀"}, kExitRejected, "非汉字!\n"},
        {"CharGbkOnly", {"char", "丂"}, kExitRejected, "非汉字!\n"},
        {"CharTwo", {"--json", "char", "啊啊"}, kExitRejected, "只能输入一个汉字!\n"},
        {"EucFF", {"euc", "FF", ""}, kExitRejected, "内码不能大于FE!\n"},
        {"RowCellCell00", {"rowcell", "02", "00"}, kExitNoCell, kNoCell},
        {"RowCellRow00", {"--json", "rowcell", "00", "01"}, kExitNoCell, kNoCell},
        {"DecimalNegative", {"decimal", "-1"}, kExitNoCell, kNoCell},
        {"NoSubcommand", {}, kExitUsage, "subcommand"},
        {"UnknownSubcommand", {"hex", "10"}, kExitUsage, "not expected"},
        {"TooFewOperands", {"rowcell", "10"}, kExitUsage, "CELL"},
        {"TooManyOperands", {"char", "啊", "a"}, kExitUsage, "a"},
        {"UnknownOption", {"--verbose", "char", "啊"}, kExitUsage, "--verbose"},
        {"InvalidUtf8", {"char", "\xB0\xA1"}, kExitUsage, "TEXT is not valid UTF-8"},
        {"InvalidUtf8SecondOperand", {"rowcell", "10", "\xFF"}, kExitUsage, "CELL is not valid UTF-8"},
    }),
    testing_support::ByName{});

TEST(Quwei, HelpAndVersionSucceed)
{
    const Result help = Quwei({"--help"});
    EXPECT_EQ(help.code, kExitFilled);
    for (const char* subcommand : {"rowcell", "euc", "char", "decimal", "letters", "digits", "table"})
        EXPECT_NE(help.out.find(subcommand), std::string::npos) << subcommand;
    const Result version = Quwei({"--version"});
    EXPECT_EQ(version.code, kExitFilled);
    EXPECT_EQ(version.out.rfind("quwei ", 0), 0u);
}

TEST(Quwei, AMegabyteOperandIsAnsweredAtOnce)
{
    const std::string megabyte(1 << 20, '9');
    std::string hanzi;
    while (hanzi.size() < (1u << 20))
        hanzi += "啊";
    const auto start = std::chrono::steady_clock::now();
    const Result decimal = Quwei({"decimal", megabyte});
    const Result character = Quwei({"char", hanzi});
    const Result letters = Quwei({"letters", "AHG" + megabyte});
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(decimal.err, "十进制数据有误!\n");
    EXPECT_EQ(character.err, "只能输入一个汉字!\n");
    EXPECT_EQ(letters.code, kExitFilled);
    EXPECT_LT(elapsed, std::chrono::seconds(2));
}

// ---- The whole grid.

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST(QuweiTable, ListsEveryCellInSequenceOrder)
{
    const Result result = Quwei({"table"});
    ASSERT_EQ(result.code, kExitFilled);
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 8836u);
    EXPECT_EQ(lines[0], "01\t01\tA1\tA1\t　\tAAA\t0\t00\t00\t00");
    EXPECT_EQ(lines[188], "03\t01\tA3\tA1\t！\tAHG\t188\t00\t07\t06");
    EXPECT_EQ(lines[1410], "10\t01\tB0\tA1\t啊\tCCG\t1410\t02\t02\t06");
    for (std::size_t n = 0; n < lines.size(); ++n)
        ASSERT_NE(lines[n].find("\t" + std::to_string(n) + "\t"), std::string::npos) << lines[n];
}

TEST(QuweiTable, AsJsonLinesHasTheSameKeys)
{
    const Result result = Quwei({"table", "--json"});
    ASSERT_EQ(result.code, kExitFilled);
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 8836u);
    const auto last = nlohmann::ordered_json::parse(lines.back());
    std::vector<std::string> keys;
    for (const auto& item : last.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"row", "cell", "high", "low", "char", "letters", "decimal", "digit0",
                                              "digit1", "digit2"}));
    EXPECT_EQ(last["letters"], "NBV");
    EXPECT_EQ(last["decimal"], "8835");
    EXPECT_EQ(nlohmann::json::parse(lines[1410])["char"], "啊");
}

} // namespace
} // namespace quwei::cli
