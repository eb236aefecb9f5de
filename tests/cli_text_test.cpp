// SPDX-License-Identifier: MIT
// quwei show and quwei check on whole texts: standard input, files, and what GB 2312 lacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// The forms derive from one another. Row 16, cell 01: adding hex 20 to each number gives 3021,
// adding hex 80 to each byte of that gives B0A1, and 10 01 is the pair 16, 01 in hex. The order
// counts from 0 in rows of 94: (16 - 1) * 94 + (1 - 1) = 1410. In base 26 with A as 0, 1410 = 2 *
// 676 + 2 * 26 + 6, hence CCG.
const std::string kALine = "啊  区位码 1601  国标码 3021  内码 B0A1  区位组 10 01  顺序 1410 CCG  U+554A  UTF-8 E5 95 8A  拼音 a\n";
// The symbol ␊ takes the place of the newline itself, so the expected line holds just one line
// break, at its end. The large text test relies on this when it cuts the output at newlines.
const std::string kNewlineLine =
    "␊  U+000A  UTF-8 0A  ASCII, no cell of the grid; one byte 0A in GB 2312 and code page 936\n";
// Like the newline, a tab in the text gets a line of its own and is not skipped as white space.
const std::string kTabLine = "␉  U+0009  UTF-8 09  ASCII, no cell of the grid; one byte 09 in GB 2312 and code page 936\n";

using TextCase = testing_support::CommandCase;

// Shared by the Show and Check tables below. Each case gives its name, the arguments, the standard
// input, the exit code, the standard output and the standard error, in that order. Faults in the
// encoding are placed by byte: 啊 takes three bytes, so a bad byte or a cut sequence after it is at
// byte 4. Places found by check are line and column, with columns in characters: in "啊丂😀" the last
// is at column 3.
class TextCommands : public testing::TestWithParam<TextCase> {};

// Output and exit code are fixed together because a failed run can still print. Invalid input
// keeps the lines for the characters before the fault, yet the code is kExitUsage, even where
// check has also found a character that would give kExitNoCell.
TEST_P(TextCommands, GiveTheirOutputAndExitCode) { testing_support::ExpectGives(GetParam()); }

// show: one line for each character read.
INSTANTIATE_TEST_SUITE_P(
    Show, TextCommands,
    testing::ValuesIn(std::vector<TextCase>{
        {"NoText", {"show"}, "啊\n", kExitFilled, kALine + kNewlineLine, ""},
        {"Dash", {"show", "-"}, "啊\t啊", kExitFilled, kALine + kTabLine + kALine, ""},
        {"Empty", {"show"}, "", kExitFilled, "", ""},
        {"GbkOnlyGivesNoCell", {"show"}, "丂", kExitNoCell,
         "丂  U+4E02  UTF-8 E4 B8 82  not in GB 2312; code page 936 (GBK) bytes 81 40  拼音 kǎo\n", ""},
        {"InvalidAfterACharacter", {"show"}, "啊\xFF啊", kExitUsage, kALine,
         "quwei: standard input is not valid UTF-8 at byte 4 (counted from 1)\n"},
        {"CutAtTheEnd", {"show"}, "啊\xE5\x95", kExitUsage, kALine,
         "quwei: standard input is not valid UTF-8 at byte 4 (counted from 1)\n"},
        {"JsonKeepsTheControlCharacter", {"--json", "show"}, "\n", kExitFilled,
         R"({"char":"\n","codepoint":"U+000A","utf8":"0A","utf16":"000A","gb18030":"0A","big5":"0A",)"
         R"("name":"<control-000A>","c_escape":"\\u000A","html":"&#xA;","url":"%0A","gb2312":false,"cp936":"0A",)"
         R"("pinyin":[],"jyutping":[],"radical":null,"strokes":null,"cangjie":null,"four_corner":null,)"
         R"("telegraph":{"mainland":null,"taiwan":null},"tgh":null,"definition":null,"traditional":[],"simplified":[]})" "\n",
         ""},
        {"TextOperandIsNotStandardInput", {"show", "啊"}, "丂", kExitFilled, kALine, ""},
    }),
    testing_support::ByName{});

// Covers input far longer than the table cases, where a character lost, doubled or cut between two
// blocks of input or output would show.
TEST(ShowInput, ALargeTextGivesOneLinePerCharacter)
{
    std::string text;
    // Every 50th character is a newline, which makes 98000 times 啊 and 2000 newlines, or 296000
    // bytes of UTF-8.
    for (int i = 0; i < 100000; ++i)
        text += i % 50 == 49 ? "\n" : "啊";
    const Result result = Quwei({"show"}, text);
    EXPECT_EQ(result.code, kExitFilled);
    std::size_t lines = 0;
    std::size_t start = 0;
    // Each piece keeps its newline, since the constants it is compared with end in one.
    for (std::size_t end = result.out.find('\n'); end != std::string::npos; end = result.out.find('\n', start)) {
        const std::string line = result.out.substr(start, end - start + 1);
        // Stops at the first wrong line, so that one fault does not print thousands of failures.
        ASSERT_TRUE(line == kALine || line == kNewlineLine) << line;
        ++lines;
        start = end + 1;
    }
    // Newlines in the input count as characters with a line of their own, so the total is 100000
    // and not 98000.
    EXPECT_EQ(lines, 100000u);
}

// ---- quwei check

// Every reason, each character once at its first place, with its count.
const std::string kMixed = "a丂\n啊丂😀\n\uE000ⅰ€";

// check: what the character set lacks.
INSTANTIATE_TEST_SUITE_P(
    Check, TextCommands,
    testing::ValuesIn(std::vector<TextCase>{
        {"AllInGb2312", {"check"}, "啊，中文！\nabc\n", kExitFilled, "",
         "quwei: 10 characters checked; GB 2312 holds every one\n"},
        {"Empty", {"check", "-"}, "", kExitFilled, "", "quwei: 0 characters checked; GB 2312 holds every one\n"},
        {"Mixed", {"check"}, kMixed, kExitNoCell,
         "-:1:2: 丂 U+4E02, 2 times: a GBK-only character, code page 936 bytes 81 40\n"
         "-:2:3: 😀 U+1F600, once: outside code page 936\n"
         "-:3:1: \uE000 U+E000, once: a cell GB 2312 leaves empty, private use, code page 936 bytes AA A1\n"
         "-:3:2: ⅰ U+2170, once: a cell GB 2312 leaves empty, filled by GBK, code page 936 bytes A2 A1\n"
         "-:3:3: € U+20AC, once: a GBK-only character, code page 936 bytes 80\n",
         "quwei: 10 characters checked; 5 distinct not in GB 2312, 6 in all\n"},
        {"AgainstCodePage936", {"check", "--charset", "cp936"}, kMixed, kExitNoCell,
         "-:2:3: 😀 U+1F600, once: outside code page 936\n",
         "quwei: 10 characters checked; 1 distinct not in code page 936, 1 in all\n"},
        {"ZeroWidthSpaceIsFound", {"check"}, "啊\u200B", kExitNoCell,
         "-:1:2: \u200B U+200B, once: outside code page 936\n",
         "quwei: 2 characters checked; 1 distinct not in GB 2312, 1 in all\n"},
        {"ControlCharacterShowsAStandIn", {"check"}, "\u0085", kExitNoCell,
         "-:1:1: ⍰ U+0085, once: outside code page 936\n",
         "quwei: 1 character checked; 1 distinct not in GB 2312, 1 in all\n"},
        {"Json", {"check", "--json"}, "a丂丂", kExitNoCell,
         R"({"file":"-","line":1,"column":2,"char":"丂","codepoint":"U+4E02","count":2,"reason":"gbk-only",)"
         R"("suggestions":[]})" "\n",
         "quwei: 3 characters checked; 1 distinct not in GB 2312, 2 in all\n"},
        {"SuggestsTheSimplifiedFormsGb2312Holds", {"check"}, "號號\n餘鍾", kExitNoCell,
         "-:1:1: 號 U+865F, 2 times: a GBK-only character, code page 936 bytes CC 96; GB 2312 has 号 (区位码 2637)\n"
         "-:2:1: 餘 U+9918, once: a GBK-only character, code page 936 bytes F0 4E; GB 2312 has 余 (区位码 5164), "
         "馀 (区位码 6637)\n"
         "-:2:2: 鍾 U+937E, once: a GBK-only character, code page 936 bytes E6 52; GB 2312 has 钟 (区位码 5451), "
         "锺 (区位码 7981)\n",
         "quwei: 5 characters checked; 3 distinct not in GB 2312, 4 in all\n"},
        {"SuggestionsInJson", {"check", "--json"}, "餘", kExitNoCell,
         R"({"file":"-","line":1,"column":1,"char":"餘","codepoint":"U+9918","count":1,"reason":"gbk-only",)"
         R"("suggestions":[{"char":"余","quwei":"5164"},{"char":"馀","quwei":"6637"}]})" "\n",
         "quwei: 1 character checked; 1 distinct not in GB 2312, 1 in all\n"},
        {"InvalidUtf8", {"check"}, "丂\n\xFF丂", kExitUsage,
         "-:1:1: 丂 U+4E02, once: a GBK-only character, code page 936 bytes 81 40\n",
         "quwei: standard input is not valid UTF-8 at byte 5 (counted from 1)\n"
         "quwei: 2 characters checked; 1 distinct not in GB 2312, 1 in all; 1 input not read through\n"},
    }),
    testing_support::ByName{});

// Files in a scratch folder of the test's own.
class CheckFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The test name in the path keeps the tests of this fixture out of each other's files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("quwei-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder that already exists is no error here.
        std::filesystem::create_directories(folder_);
    }
    // Runs after a failed assertion in the test body too, so the files go either way.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = folder_ / name;
        // Binary mode writes newlines and invalid bytes just as given. The stream is a temporary,
        // closed at the end of this statement, so the whole text is in the file before a command
        // reads it.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Gives a path without creating anything, which is how a test gets the name of a missing file.
    // An empty name gives the folder itself, with a separator at the end.
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
};

TEST_F(CheckFiles, NamesTheFirstFileAndPlaceOfEachCharacterAndCountsOverAll)
{
    const std::string a = Write("a.txt", "啊\n\n  丂");
    const std::string b = Write("b.txt", "丂😀");
    // The inputs are read in the order of the arguments, with standard input where the dash
    // stands. So 😀 is placed at -:1:1 and not in b.txt, which comes later, while 丂 is placed in
    // a.txt.
    const Result result = Quwei({"check", a, "-", b}, "😀");
    EXPECT_EQ(result.code, kExitNoCell);
    EXPECT_EQ(result.out, a + ":3:3: 丂 U+4E02, 2 times: a GBK-only character, code page 936 bytes 81 40\n"
                          "-:1:1: 😀 U+1F600, 2 times: outside code page 936\n");
    // Characters add up as 6 + 1 + 2 = 9, with the two newlines and two spaces of a.txt among
    // them. Two characters found twice each make 4 in all.
    EXPECT_EQ(result.err, "quwei: 9 characters checked; 2 distinct not in GB 2312, 4 in all\n");
}

TEST_F(CheckFiles, AFileThatCannotBeReadIsNamedAndTheOthersAreStillChecked)
{
    // The fault is at byte 3, after two good characters. Those two still count in the total: 2
    // from here and 1 from good.txt make 3.
    const std::string bad = Write("bad.txt", "ab\xC0\x80");
    const std::string good = Write("good.txt", "丂");
    const std::string missing = Path("missing.txt");
    const std::string folder = Path("");
    // The readable file comes last, so its line in the output proves that the three failures
    // before it did not end the run.
    const Result result = Quwei({"check", missing, bad, folder, good});
    // An input not read through outweighs a character not found: 丂 alone would give kExitNoCell.
    EXPECT_EQ(result.code, kExitUsage);
    EXPECT_EQ(result.out, good + ":1:1: 丂 U+4E02, once: a GBK-only character, code page 936 bytes 81 40\n");
    EXPECT_EQ(result.err, "quwei: cannot read " + missing + ": No such file or directory\n"
                          "quwei: " + bad + " is not valid UTF-8 at byte 3 (counted from 1)\n"
                          "quwei: cannot read " + folder + ": Is a directory\n"
                          "quwei: 3 characters checked; 1 distinct not in GB 2312, 1 in all; 3 inputs not read through\n");
}

TEST_F(CheckFiles, JsonLinesCarryTheirKeys)
{
    const std::string a = Write("a.txt", "x\n€");
    // Here --json stands before the command, while the table above puts it after; both places must
    // work.
    const Result result = Quwei({"--json", "check", a});
    // Must hold before the parse, which throws on empty output.
    ASSERT_EQ(result.code, kExitNoCell);
    // The parse also throws if a second object follows, so this accepts a single line only.
    const nlohmann::json line = nlohmann::json::parse(result.out);
    // Compares parsed values, so the order of the keys does not matter. The empty array is spelled
    // out because empty braces would make a null.
    EXPECT_EQ(line, (nlohmann::json{{"file", a}, {"line", 2}, {"column", 1}, {"char", "€"}, {"codepoint", "U+20AC"},
                                    {"count", 1}, {"reason", "gbk-only"}, {"suggestions", nlohmann::json::array()}}));
}

// A character pasted with a zero width space behind it is two characters, as in the window.
TEST(DefaultIgnorables, AreCharactersToTheConversions)
{
    const std::string zwsp = "\u200B";
    // The message depends on where the invisible character stands: behind 啊 it is one character
    // too many, while in front, as in the next check, the text is refused as not a Chinese
    // character.
    EXPECT_EQ(Quwei({"char", "啊" + zwsp}).err, "只能输入一个汉字!\n");
    EXPECT_EQ(Quwei({"char", "\u00AD啊"}).err, "非汉字!\n");
    EXPECT_EQ(Quwei({"letters", zwsp + "AHG"}).err, "26进制数据有误,有效值范围A~Z!\n");
    EXPECT_EQ(Quwei({"rowcell", "1" + zwsp, "01"}).err, "非16进制数据!\n");
}

} // namespace
} // namespace quwei::cli
