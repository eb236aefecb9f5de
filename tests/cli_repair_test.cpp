// SPDX-License-Identifier: MIT
// quwei repair as a command: what goes to standard output and error, and the exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/command_case.h"
#include "support/param_name.h"
#include "support/run_quwei.h"

namespace quwei::cli {
namespace {

using testing_support::Quwei;
using testing_support::Result;

using RepairCase = testing_support::CommandCase;

// Feeds quwei repair garbled, clean and damaged text and compares the exit code, standard output
// and standard error with exact strings. Cases that fit one call with literal text are rows of a
// table, which reach the command through ExpectGives. The tests after it call Quwei themselves,
// because they parse JSON, build megabytes of input or need files on disk. The runs share no
// fixture state, so the tests can run in whatever order. Repaired text goes to standard output and
// the summary to standard error, which is why the two are compared apart.
class RepairCommand : public testing::TestWithParam<RepairCase> {};

// A row's fields are, in order, its name, the arguments, standard input, the exit code, standard
// output and standard error.
TEST_P(RepairCommand, GivesItsOutputAndExitCode) { testing_support::ExpectGives(GetParam()); }

// The summary when one chain explains the whole input. It carries no line count; as soon as other
// lines have another chain or stay as they were, counts such as "(1 line)" are added and the rows
// spell the text out.
const std::string kUtf8AsGbk = "quwei: UTF-8 read as code page 936 (GBK)\n";

INSTANTIATE_TEST_SUITE_P(
    Repair, RepairCommand,
    testing::ValuesIn(std::vector<RepairCase>{
        {"ArchiveNamesReadAsDosCodePages", {"repair"}, "╙ъ╓╨\n╘┬┴┴╙δ┴∙▒π╩┐.txt\n", kExitFilled,
         "雨中\n月亮与六便士.txt\n",
         "quwei: code page 936 (GBK) read as code page 866 (1 line); code page 936 (GBK) read as code page 437 (1 "
         "line)\n"},
        {"BoxDrawingTablesAndTrees", {"repair"}, "┌──────┬──────┐\n│ 名称 │ 说明 │\n├── 文件\n│   └── 目录\n", kExitLooksRight,
         "┌──────┬──────┐\n│ 名称 │ 说明 │\n├── 文件\n│   └── 目录\n", "quwei: every line already looks right\n"},
        {"GbkReadAsBig5IntoCommonHanziNoOneWrites", {"repair"}, "醴梓醴翹 %s\n", kExitFilled, "目标目录 %s\n",
         "quwei: code page 936 (GBK) read as code page 950 (Big5)\n"},
        {"StandardInput", {"repair"}, "浣犲ソ\n", kExitFilled, "你好\n", kUtf8AsGbk},
        {"Dash", {"repair", "-"}, "浣犲ソ", kExitFilled, "你好", kUtf8AsGbk},
        {"CrLfIsKept", {"repair"}, "浣犲ソ\r\n", kExitFilled, "你好\r\n", kUtf8AsGbk},
        {"OnlySomeLinesGarbled", {"repair"}, "你好\n浣犲ソ\nhello\n", kExitFilled, "你好\n你好\nhello\n",
         "quwei: UTF-8 read as code page 936 (GBK) (1 line); 2 lines as they were\n"},
        {"TwoChainsInOneText", {"repair"}, "浣犲ソ\nÄãºÃ\n", kExitFilled, "你好\n你好\n",
         "quwei: UTF-8 read as code page 936 (GBK) (1 line); code page 936 (GBK) read as ISO-8859-1 (1 line)\n"},
        {"TwoSteps", {"repair"}, "脛茫潞脙\n", kExitFilled, "你好\n",
         "quwei: code page 936 (GBK) read as ISO-8859-1, then UTF-8 read as code page 936 (GBK)\n"},
        {"CleanChinese", {"repair"}, "你好，世界\n", kExitLooksRight, "你好，世界\n",
         "quwei: the text already looks right\n"},
        {"CleanEnglishAndMixed", {"repair"}, "Hello, world\n按 Ctrl+C 复制\n\n", kExitLooksRight,
         "Hello, world\n按 Ctrl+C 复制\n\n", "quwei: every line already looks right\n"},
        {"Empty", {"repair"}, "", kExitLooksRight, "", "quwei: every line already looks right\n"},
        {"ReplacementsReadAsGbk", {"repair"}, "锟斤拷\n", kExitFilled, "\uFFFD\uFFFD\n",
         "quwei: no wrong decoding to undo; 2 characters lost before this decoding, now U+FFFD\n"},
        {"ReplacementsReadAsGbkAmidRightText", {"repair"}, "你好锟斤拷世界\n", kExitFilled,
         "你好\uFFFD\uFFFD世界\n",
         "quwei: no wrong decoding to undo; 2 characters lost before this decoding, now U+FFFD\n"},
        {"ReplacementsAmidGarbledText", {"repair"}, "浣犲ソ锟斤拷涓栫晫\n", kExitFilled, "你好\uFFFD\uFFFD世界\n",
         "quwei: UTF-8 read as code page 936 (GBK); 2 characters lost before this decoding, now U+FFFD\n"},
        {"UninitialisedStack", {"repair"}, "烫烫烫烫\n", kExitFilled, "烫烫烫烫\n",
         "quwei: no wrong decoding to undo; 4 characters uninitialised stack memory (bytes CC read as GBK)\n"},
        {"UninitialisedHeap", {"repair"}, "结果：屯屯屯\n", kExitFilled, "结果：屯屯屯\n",
         "quwei: no wrong decoding to undo; 3 characters uninitialised heap memory (bytes CD read as GBK)\n"},
        {"OneHotIsAWord", {"repair"}, "很烫\n", kExitLooksRight, "很烫\n", "quwei: the text already looks right\n"},
        {"QuestionMarksAmidHanzi", {"repair"}, "中文??测试\n", kExitFilled, "中文??测试\n",
         "quwei: no wrong decoding to undo; 2 characters lost by an encoder that wrote '?' for what it could not map\n"},
        {"AQuestionIsNoLoss", {"repair"}, "你好吗?\n", kExitLooksRight, "你好吗?\n",
         "quwei: the text already looks right\n"},
        {"InvalidUtf8AfterALine", {"repair"}, "你好\n\xFF浣犲ソ\n", kExitUsage, "你好\n",
         "quwei: standard input is not valid UTF-8 at byte 8 (counted from 1)\n"},
        {"Explain", {"repair", "--explain"}, "浣犲ソ\n", kExitFilled,
         "line 1: UTF-8 read as code page 936 (GBK)\n"
         "  你好 in UTF-8: E4 BD A0 E5 A5 BD\n"
         "  read as code page 936 (GBK): 浣犲ソ\n"
         "  repaired: 你好\n"
         "  score 0\n"
         "  runner-up: 콱봤 (code page 949 (EUC-KR) read as code page 936 (GBK), then UTF-8 read as code page 936 "
         "(GBK)), score 0 against 0\n",
         kUtf8AsGbk},
        {"ExplainShowsTheFirstCharactersOfEachStep", {"repair", "--explain"}, "脛茫潞脙脛茫潞脙脛茫潞脙\n",
         kExitFilled,
         "line 1: code page 936 (GBK) read as ISO-8859-1, then UTF-8 read as code page 936 (GBK)\n"
         "  你好你好你好 in code page 936 (GBK): C4 E3 BA C3 C4 E3 BA C3 C4 E3 BA C3\n"
         "  read as ISO-8859-1: ÄãºÃÄãºÃ…\n"
         "  ÄãºÃÄãºÃ… in UTF-8: C3 84 C3 A3 C2 BA C3 83 C3 84 C3 A3 C2 BA C3 83\n"
         "  read as code page 936 (GBK): 脛茫潞脙脛茫潞脙…\n"
         "  repaired: 你好你好你好\n"
         "  score 0\n"
         "  runner-up: 콱봤콱봤콱봤 (code page 949 (EUC-KR) read as ISO-8859-1, then UTF-8 read as code page 936 "
         "(GBK)), score 0 against 0\n",
         "quwei: code page 936 (GBK) read as ISO-8859-1, then UTF-8 read as code page 936 (GBK)\n"},
        {"ExplainNamesTheLoss", {"repair", "--explain"}, "你好锟斤拷\n", kExitFilled,
         "line 1: looks right as it is\n"
         "  repaired: 你好\uFFFD\uFFFD\n"
         "  lost: 2 characters at column 3, lost before this decoding, now U+FFFD\n"
         "  score 4\n"
         "    replacement: 2 × 2 = 4\n"
         "  runner-up: none\n",
         "quwei: no wrong decoding to undo; 2 characters lost before this decoding, now U+FFFD\n"},
        {"LostBytesRebuilt", {"repair"}, "涓\uFFFD鏂囦贡鐮\uFFFD\n", kExitFilled, "中文乱码\n",
         "quwei: UTF-8 read as code page 936 (GBK); 2 characters rebuilt\n"},
        {"NoRebuildKeepsAMarkForEachCharacter", {"repair", "--no-rebuild"}, "涓\uFFFD鏂囦贡鐮\uFFFD\n", kExitFilled,
         "\uFFFD文乱\uFFFD\n",
         "quwei: UTF-8 read as code page 936 (GBK); 2 characters lost before this decoding, now U+FFFD\n"},
        {"NothingToRebuildInGbkReadAsUtf8", {"repair"}, "\uFFFD\uFFFD\uFFFD\uFFFD\n", kExitFilled,
         "\uFFFD\uFFFD\uFFFD\uFFFD\n",
         "quwei: no wrong decoding to undo; 4 characters lost before this decoding, now U+FFFD\n"},
        {"ExplainNamesEachRebuiltCharacterWithItsRunnerUp", {"repair", "--explain"}, "涓\uFFFD鏂囦贡鐮\uFFFD\n",
         kExitFilled,
         "line 1: UTF-8 read as code page 936 (GBK)\n"
         "  中文乱码 in UTF-8: E4 B8 AD E6 96 87 E4 B9 B1 E7 A0 81\n"
         "  read as code page 936 (GBK): 涓\uFFFD鏂囦贡鐮\uFFFD\n"
         "  repaired: 中文乱码\n"
         "  rebuilt: 中 at column 1, runner-up 一\n"
         "  rebuilt: 码 at column 4, runner-up 砍\n"
         "  score 0\n"
         "  runner-up: 涓\uFFFD鏂囦贡鐮\uFFFD (as it is), score 8 against 0\n"
         "    big5-less-common: 1 × 1 = 1\n"
         "    outside-common: 1 × 2 = 2\n"
         "    mixed-han: 1 × 1 = 1\n"
         "    replacement: 2 × 2 = 4\n",
         "quwei: UTF-8 read as code page 936 (GBK); 2 characters rebuilt\n"},
        {"ExplainWeighsTheSignsOfBothReadings", {"repair", "--explain"}, "ÄãºÃ世界\n", kExitLooksRight,
         "line 1: looks right as it is\n"
         "  score 5.5\n"
         "    foreign-script: 2 × 1.5 = 3\n"
         "    accented: 3 × 0.5 = 1.5\n"
         "    symbols: 1 × 1 = 1\n"
         "  runner-up: 횆찾쨘횄訝뽫븣 (code page 949 (EUC-KR) read as UTF-8), score 6 against 5.5\n"
         "    foreign-script: 1 × 1.5 = 1.5\n"
         "    rare-hangul: 4 × 1 = 4\n"
         "    read-as-utf8: 1 × 0.5 = 0.5\n",
         "quwei: the text already looks right\n"},
    }),
    testing_support::ByName{});

// One damaged line and one clean line, so that the keys are seen both filled and empty.
TEST(RepairJson, GivesOneObjectALineWithItsKeys)
{
    // 锟斤拷 is the six bytes EF BF BD EF BF BD read as GBK, so three characters turn back into two
    // U+FFFD.
    const Result result = Quwei({"--json", "repair"}, "浣犲ソ锟斤拷\nhello\n");
    // Stops here on failure, since the output would then not be worth parsing.
    ASSERT_EQ(result.code, kExitFilled);
    std::vector<nlohmann::ordered_json> lines;
    std::istringstream out(result.out);
    // Each output line must parse as a document of its own; an object spread over several lines
    // would throw here.
    for (std::string line; std::getline(out, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : lines[0].items())
        keys.push_back(key);
    // The order counts too: ordered_json keeps the keys as written, where plain json would sort
    // them by name.
    EXPECT_EQ(keys, (std::vector<std::string>{"text", "chain", "score", "lost", "losses", "rebuilt", "alternatives"}));
    EXPECT_EQ(lines[0]["text"], "你好\uFFFD\uFFFD");
    // The chain names the encoding GBK alone, not "code page 936 (GBK)" as the summary does.
    EXPECT_EQ(lines[0]["chain"], nlohmann::ordered_json::parse(R"([{"bytes":"UTF-8","read_as":"GBK"}])"));
    EXPECT_EQ(lines[0]["lost"], 2);
    // The column counts characters of the repaired text from 1: 你 is 1, 好 is 2, and the first
    // U+FFFD is 3. In the garbled input 锟 stands at 4.
    EXPECT_EQ(lines[0]["losses"], nlohmann::ordered_json::parse(R"([{"kind":"replaced","column":3,"count":2}])"));
    EXPECT_FALSE(lines[0]["alternatives"].empty());
    EXPECT_EQ(lines[0]["alternatives"][0].size(), 3u);
    EXPECT_EQ(lines[1]["text"], "hello");
    // Nothing to undo is an empty array, not null and not a missing key, so a reader can loop over
    // it unasked.
    EXPECT_EQ(lines[1]["chain"], nlohmann::ordered_json::array());
    EXPECT_EQ(lines[1]["score"], 0);
    EXPECT_EQ(lines[1]["lost"], 0);
}

// Uses the same damaged text as the LostBytesRebuilt row, to check the details that the summary
// only counts.
TEST(RepairJson, NamesEachRebuiltCharacterWithItsColumnAndTheNextCandidates)
{
    const Result result = Quwei({"--json", "repair"}, "涓\uFFFD鏂囦贡鐮\uFFFD\n");
    ASSERT_EQ(result.code, kExitFilled);
    // One input line gives one object, so the whole output parses as a single document; the
    // newline at its end is mere white space.
    const nlohmann::ordered_json line = nlohmann::ordered_json::parse(result.out);
    EXPECT_EQ(line["text"], "中文乱码");
    // Must stop the test on failure, because the lookups below index both entries and a const
    // array is not bounds checked.
    ASSERT_EQ(line["rebuilt"].size(), 2u);
    EXPECT_EQ(line["rebuilt"][0]["column"], 1);
    EXPECT_EQ(line["rebuilt"][0]["char"], "中");
    // The first alternative is the character that --explain calls the runner-up.
    EXPECT_EQ(line["rebuilt"][0]["alternatives"][0], "一");
    // Again a column of the repaired text: 码 is the fourth character there, while its mark is the
    // seventh of the input.
    EXPECT_EQ(line["rebuilt"][1]["column"], 4);
    EXPECT_EQ(line["rebuilt"][1]["char"], "码");
    // A rebuilt character no longer counts as lost.
    EXPECT_EQ(line["lost"], 0);
}

// Each line on its own, however many, and a line longer than any piece read comes out whole.
TEST(RepairInput, ManyLinesAndAVeryLongLineComeOutWhole)
{
    std::string input;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        // Odd lines are garbled and even ones are right, which makes 10000 of each and gives the
        // count in the summary below.
        input += i % 2 ? "浣犲ソ\n" : "你好\n";
        expected += "你好\n";
    }
    std::string longLine;
    // The shift binds tighter than the comparison, so the limit is 3 × 1048576 bytes. Each pass
    // adds 18 bytes, six characters of three, so the text always ends on a whole character.
    while (longLine.size() < 3 << 20)
        longLine += "你好，世界。";
    // No newline follows, so the output must not gain one either.
    input += longLine;
    expected += longLine;
    const Result result = Quwei({"repair"}, input);
    EXPECT_EQ(result.code, kExitFilled);
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print several megabytes on a mismatch.
    EXPECT_TRUE(result.out == expected);
    // Only the start is fixed; what follows it counts the lines left as they were.
    EXPECT_TRUE(result.err.starts_with("quwei: UTF-8 read as code page 936 (GBK) (10000 lines); ")) << result.err;
}

// The lines before a lossy one, passed over as they look right, teach it the words of the file:
// 指定的网络路径无数 alone, 无效 after lines that said it.
TEST(RepairInput, TheLinesBeforeALossyOneTeachItTheirWords)
{
    // The last character has kept two of its three bytes, E6 95. Both 数 (E6 95 B0) and 效 (E6 95
    // 88) begin so, and only context can choose between them.
    const std::string lossy = "鎸囧畾鐨勭綉缁滆矾寰勬棤鏁\uFFFD\n";
    std::string taught;
    // Two hundred lines that say 无效, all of them right already, so they must come out unchanged as
    // well.
    for (int i = 0; i < 100; ++i)
        taught += "参数无效\n选项 %s 无效\n";
    EXPECT_TRUE(Quwei({"repair"}, lossy).out == "指定的网络路径无数\n");
    const Result result = Quwei({"repair"}, taught + lossy);
    EXPECT_TRUE(result.out == taught + "指定的网络路径无效\n");
}

TEST(RepairInput, ALongRunOfBytesThatStartNoCharacterIsTheFirstInvalidByte)
{
    // 0x80 can only continue a character, so none of these three megabytes starts one. The error
    // must still name the first of them, byte 8, after the seven bytes of the good line.
    const Result result = Quwei({"repair"}, "你好\n" + std::string(3 << 20, '\x80'));
    EXPECT_EQ(result.code, kExitUsage);
    EXPECT_EQ(result.out, "你好\n");
    EXPECT_EQ(result.err, "quwei: standard input is not valid UTF-8 at byte 8 (counted from 1)\n");
}

// Files, as check and detect take them: their lines in order, one summary, and the files after
// one that cannot be read or is not UTF-8 still repaired.
TEST(RepairFiles, EachFileInTurnAndTheFailuresNamed)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quwei-repair-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    // Writes a file and returns its full path. Binary mode keeps the newlines as given, on which
    // the byte positions below rest, and the temporary stream closes at the end of its statement,
    // before the command opens the file.
    const auto file = [&](const std::string& name, const std::string& text) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    };
    // The last line has no newline, so what the next file holds is joined to it: 雨中你好 in the
    // output.
    const std::string garbled = file("notes.txt", "浣犲ソ\n╙ъ╓╨");
    const std::string clean = file("clean.txt", "你好\n");
    const std::string invalid = file("invalid.txt", "你好\n\xFF\n");
    // Only named and not created, to make the open fail.
    const std::string missing = (folder / "missing.txt").string();
    const Result both = Quwei({"repair", garbled, clean});
    const Result failing = Quwei({"repair", invalid, missing, "-", clean}, "浣犲ソ\n");
    // Both results already hold their text, so the folder can go before the checks, and a failed
    // check leaves nothing behind.
    std::filesystem::remove_all(folder);

    EXPECT_EQ(both.code, kExitFilled);
    EXPECT_EQ(both.out, "你好\n雨中你好\n");
    // One summary for both files together: three lines, of which two were repaired by different
    // chains and one was right.
    EXPECT_EQ(both.err, "quwei: UTF-8 read as code page 936 (GBK) (1 line); code page 936 (GBK) read as code page 866 "
                        "(1 line); 1 line as it was\n");
    EXPECT_EQ(failing.code, kExitUsage);
    // The first 你好 precedes the invalid byte, the second is standard input repaired at the place
    // of "-", and the third is the clean file after both failures.
    EXPECT_EQ(failing.out, "你好\n你好\n你好\n");
    // The errors come in the order of the operands, the byte is counted within its own file, and
    // no summary of the repairs follows them.
    EXPECT_EQ(failing.err, "quwei: " + invalid + " is not valid UTF-8 at byte 8 (counted from 1)\n" +
                               "quwei: cannot read " + missing + ": No such file or directory\n");
}

} // namespace
} // namespace quwei::cli
