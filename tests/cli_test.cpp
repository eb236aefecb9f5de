// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/quwei.h"
#include "codepage/charset.h"
#include "codepage/codepage.h"
#include "codepage/encodings.h"
#include "support/command_case.h"
#include "support/param_name.h"
#include "support/run_quwei.h"

namespace quwei::cli {
namespace {

using testing_support::CommandCase;
using testing_support::Quwei;
using testing_support::Result;

// Runs the conversions, the table of the whole grid, the help texts and quwei show, and compares
// what they print with exact text. Most cases are rows of CommandCase: small helpers fill in the
// fields a group has in common, and ExpectGives makes the call and checks it. Rejects and Show are
// each instantiated several times, so one test body serves many groups of rows. The other tests
// call Quwei directly, because they compare several runs with each other, parse JSON, measure time
// or walk all cells. Several messages are constants shared by the rows that expect them.
const std::string kExclamationBlock = "区位组        区码：03  位码：01\n"
                                      "内码组        高位：A3  低位：A1\n"
                                      "汉字组        汉字：！\n"
                                      "顺序组        十进：188  26进：AHG\n"
                                      "26进制数字组  00 07 06\n";

// The five groups are five notations of one cell. Row and cell are hexadecimal here, and adding A0
// to each gives A3 A1. The sequence number is (3 - 1) × 94 + (1 - 1) = 188, which in base 26 is 0
// × 676 + 7 × 26 + 6: the digits 00 07 06, or AHG with A for 0.
TEST(Quwei, PrintsTheFiveGroupsOfTheCellFound)
{
    const Result result = Quwei({"char", "！"});
    EXPECT_EQ(result.code, kExitFilled);
    EXPECT_EQ(result.out, kExclamationBlock);
    EXPECT_EQ(result.err, "");
}

// ---- One JSON object, the source fields as given.

class JsonOutput : public testing::TestWithParam<CommandCase> {};

// Rows hold the complete line, so a change in the order of the keys or in their spacing fails as
// much as a wrong value.
TEST_P(JsonOutput, IsOneLineWithTheTenFields) { testing_support::ExpectGives(GetParam()); }

// A row of one JSON line that a call prints, and nothing else.
CommandCase JsonRow(std::string name, std::vector<std::string> args, const std::string& line)
{
    // Fills in what successful JSON calls share: no standard input, kExitFilled, one newline after
    // the object and nothing on standard error.
    return {std::move(name), std::move(args), "", kExitFilled, line + "\n", ""};
}

// Row 10 is hexadecimal, so 10 01 is number (16 - 1) × 94 = 1410, and 2 × 676 + 2 × 26 + 6 gives
// CCG. The fields a user typed come back as typed: " 188" keeps its blank, $BC is not rewritten as
// 188 although 11 × 16 + 12 is that number, and NBV keeps the emoji after it. NBV itself is 13 ×
// 676 + 1 × 26 + 21 = 8835, the last cell. The flag works before and after the subcommand.
INSTANTIATE_TEST_SUITE_P(
    Commands, JsonOutput,
    testing::ValuesIn(std::vector<CommandCase>{
        JsonRow("RowCell", {"--json", "rowcell", "10", "01"},
         R"({"row":"10","cell":"01","high":"B0","low":"A1","char":"啊","letters":"CCG","decimal":"1410","digit0":"02","digit1":"02","digit2":"06"})"),
        JsonRow("FlagAfterSubcommand", {"euc", "B0", "A1", "--json"},
         R"({"row":"10","cell":"01","high":"B0","low":"A1","char":"啊","letters":"CCG","decimal":"1410","digit0":"02","digit1":"02","digit2":"06"})"),
        JsonRow("Char", {"--json", "char", "！"},
         R"({"row":"03","cell":"01","high":"A3","low":"A1","char":"！","letters":"AHG","decimal":"188","digit0":"00","digit1":"07","digit2":"06"})"),
        JsonRow("DecimalKeepsItsBlank", {"--json", "decimal", " 188"},
         R"({"row":"03","cell":"01","high":"A3","low":"A1","char":"！","letters":"AHG","decimal":" 188","digit0":"00","digit1":"07","digit2":"06"})"),
        JsonRow("DecimalDollarHex", {"--json", "decimal", "$BC"},
         R"({"row":"03","cell":"01","high":"A3","low":"A1","char":"！","letters":"AHG","decimal":"$BC","digit0":"00","digit1":"07","digit2":"06"})"),
        JsonRow("LettersKeepWhatFollows", {"--json", "letters", "NBV😀"},
         // FE FE is a private-use character in code page 936.
         R"({"row":"5E","cell":"5E","high":"FE","low":"FE","char":")" "\uE4C5"
         R"(","letters":"NBV😀","decimal":"8835","digit0":"0D","digit1":"01","digit2":"15"})"),
        JsonRow("Digits", {"--json", "digits", "00", "07", "06"},
         R"({"row":"03","cell":"01","high":"A3","low":"A1","char":"！","letters":"AHG","decimal":"188","digit0":"00","digit1":"07","digit2":"06"})"),
    }),
    testing_support::ByName{});

// ---- Failures: nothing on standard output, the reason on standard error.

class Rejects : public testing::TestWithParam<CommandCase> {};

// Used by four groups of rows in this file. Their prefixes must differ from one another, as the
// prefix is part of each test's full name.
TEST_P(Rejects, ExitWithTheirCodeAndSayWhy) { testing_support::ExpectGives(GetParam()); }

// A call that prints nothing and gives `code`, with `err` on standard error.
CommandCase Reject(std::string name, std::vector<std::string> args, int code, std::string err)
{
    // Leaves standard output empty for all these rows, so a call that prints part of a result
    // before it fails does not pass.
    return {std::move(name), std::move(args), "", code, "", std::move(err)};
}

// Ends the messages for a call whose shape is wrong: no subcommand, an unknown one, a missing
// operand or a value outside a fixed set. Messages that already say what to write go without it.
const std::string kRunWithHelp = "Run with --help for more information.\n";

// For a code that is well formed but falls outside the 94 × 94 cells, which gives kExitNoCell and
// not kExitRejected.
const std::string kNoCell = "quwei: no cell of the GB 2312 grid has this code\n";

// Three kinds of failure with a code each. kExitRejected is a value the conversion itself refuses:
// NBW is 8836, one past the last cell, and "188 " fails on a trailing blank although a leading one
// is accepted. kExitNoCell is a readable code without a cell, such as cell 00 or the number -1,
// which is taken as an operand and not as an option. kExitUsage is a call that cannot be carried
// out as written. The bytes B0 A1 are 啊 in GB 2312 but not valid UTF-8, hence the last group.
INSTANTIATE_TEST_SUITE_P(
    Commands, Rejects,
    testing::ValuesIn(std::vector<CommandCase>{
        Reject("LettersTooLarge", {"letters", "NBW"}, kExitRejected, "顺序号太大，找不到相应汉字(必须小于NBV)\n"),
        Reject("DigitsSecondEmpty", {"digits", "00", "", "zz"}, kExitRejected, "长度不对，只能是两个!\n"),
        Reject("DecimalTrailingBlank", {"decimal", "188 "}, kExitRejected, "十进制数据有误!\n"),
        Reject("CharEmoji", {"char", "😀"}, kExitRejected, "非汉字!\n"),
        Reject("CharGbkOnly", {"char", "丂"}, kExitRejected, "非汉字!\n"),
        Reject("CharTwo", {"--json", "char", "啊啊"}, kExitRejected, "只能输入一个汉字!\n"),
        Reject("EucFF", {"euc", "FF", ""}, kExitRejected, "内码不能大于FE!\n"),
        Reject("RowCellCell00", {"rowcell", "02", "00"}, kExitNoCell, kNoCell),
        Reject("RowCellRow00", {"--json", "rowcell", "00", "01"}, kExitNoCell, kNoCell),
        Reject("DecimalNegative", {"decimal", "-1"}, kExitNoCell, kNoCell),
        Reject("NoSubcommand", {}, kExitUsage, "quwei: a subcommand is required\n" + kRunWithHelp),
        Reject("UnknownSubcommand", {"hex", "10"}, kExitUsage,
               "The following arguments were not expected: 10 hex\n" + kRunWithHelp),
        Reject("TooFewOperands", {"rowcell", "10"}, kExitUsage, "CELL is required\n" + kRunWithHelp),
        Reject("TooManyOperands", {"char", "啊", "a"}, kExitUsage,
               "quwei: char takes TEXT and no more, as quwei char 啊: a is left over\n"),
        Reject("UnknownOption", {"--verbose", "char", "啊"}, kExitUsage,
               "quwei: char has no option --verbose (quwei char --help lists them; write -- before an operand "
               "that starts with -)\n"),
        Reject("InvalidUtf8", {"char", "\xB0\xA1"}, kExitUsage,
               "quwei: TEXT is not valid UTF-8 at byte 1 (counted from 1)\n"),
        Reject("InvalidUtf8SecondOperand", {"rowcell", "10", "\xFF"}, kExitUsage,
               "quwei: CELL is not valid UTF-8 at byte 1 (counted from 1)\n"),
    }),
    testing_support::ByName{});

// Mistakes a user makes, each answered with what to write instead.
INSTANTIATE_TEST_SUITE_P(
    Misplaced, Rejects,
    testing::ValuesIn(std::vector<CommandCase>{
        Reject("CodeInTwoWords", {"show", "--quwei", "16", "01"}, kExitUsage,
         "quwei: --quwei takes its code as one word: write quwei show --quwei 1601\n"),
        Reject("Utf8BytesUnquoted", {"show", "--utf8", "E5", "95", "8A"}, kExitUsage,
         "quwei: --utf8 takes its code as one word: write quwei show --utf8 E5958A\n"),
        Reject("CodeAndText", {"show", "--quwei", "1601", "啊"}, kExitUsage,
         "quwei: --quwei 1601 and TEXT 啊 were both given: write quwei show --quwei 1601 and quwei show 啊 apart\n"),
        Reject("TwoCodes", {"show", "--quwei", "1601", "--neima", "B0A1"}, kExitUsage,
         "quwei: --quwei and --neima were both given: show takes one code, or TEXT\n"),
        Reject("ThirdOperand", {"rowcell", "10", "01", "02"}, kExitUsage,
         "quwei: rowcell takes ROW CELL and no more, as quwei rowcell 10 01: 02 is left over\n"),
        Reject("UnknownOptionOfAConversion", {"char", "--verbose", "啊"}, kExitUsage,
         "quwei: char has no option --verbose (quwei char --help lists them; write -- before an operand that "
         "starts with -)\n"),
    }),
    testing_support::ByName{});

// Every help text in the words a user knows, each line within 80 columns of a terminal.
TEST(Quwei, HelpFitsATerminalAndNamesNoInternals)
{
    // The empty string stands for the top-level help. A new subcommand has to be added here, or
    // its help text goes unchecked.
    for (const char* command : {"", "rowcell", "euc", "char", "decimal", "letters", "digits", "table", "show",
                                "chart", "check", "repair", "detect"}) {
        SCOPED_TRACE(command);
        // An empty name must not be passed on as an argument, so the top-level call is made
        // without it.
        const Result help = *command ? Quwei({command, "--help"}) : Quwei({"--help"});
        // Stops at the first command without help; the trace above names it.
        ASSERT_EQ(help.code, kExitFilled);
        std::istringstream lines(help.out);
        // Columns and not bytes are what a terminal limits: a hanzi takes three bytes of UTF-8 but
        // two columns.
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(codepage::DisplayWidth(line), 80u) << line;
        // A plain substring search, so a help text that needs a longer word containing this one,
        // such as Editor, would fail as well.
        EXPECT_EQ(help.out.find("Edit"), std::string::npos);
        EXPECT_EQ(help.out.find("Excludes"), std::string::npos);
    }
    const std::string show = Quwei({"show", "--help"}).out;
    // The line break is part of what is expected. The first line is 79 columns wide, and "
    // --utf8." would bring it to 87, past the limit of 80. Adding or renaming an option moves the
    // break.
    const std::string once = "Takes one of TEXT, --quwei, --guobiao, --neima, --gb18030, --big5, --codepoint,\n--utf8.";
    EXPECT_NE(show.find(once), std::string::npos) << show;
}

TEST(Quwei, HelpAndVersionSucceed)
{
    const Result help = Quwei({"--help"});
    EXPECT_EQ(help.code, kExitFilled);
    // Looks for the names only, so the descriptions beside them can change freely.
    for (const char* subcommand : {"rowcell", "euc", "char", "decimal", "letters", "digits", "table"})
        EXPECT_NE(help.out.find(subcommand), std::string::npos) << subcommand;
    const Result version = Quwei({"--version"});
    EXPECT_EQ(version.code, kExitFilled);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix. The number after it is left open, and a release need not touch the test.
    EXPECT_EQ(version.out.rfind("quwei ", 0), 0u);
}

// Guards against work that grows faster than the input. The three calls cover a number that is
// refused, a text that is refused and one that is accepted.
TEST(Quwei, AMegabyteOperandIsAnsweredAtOnce)
{
    // 1048576 nines, all valid digits, so no odd character lets the conversion give up early.
    const std::string megabyte(1 << 20, '9');
    std::string hanzi;
    // Goes on until the text has at least 1048576 bytes. At three bytes each that takes 349526
    // characters, and the last is whole, so the text stays valid UTF-8.
    while (hanzi.size() < (1u << 20))
        hanzi += "啊";
    // The steady clock does not jump when the system time is set, so the measured span is real.
    const auto start = std::chrono::steady_clock::now();
    const Result decimal = Quwei({"decimal", megabyte});
    const Result character = Quwei({"char", hanzi});
    // Only the first three letters are converted and what follows is kept, so this call succeeds
    // and has to carry the whole megabyte through.
    const Result letters = Quwei({"letters", "AHG" + megabyte});
    // Taken before the checks, so that their cost is not counted.
    const auto elapsed = std::chrono::steady_clock::now() - start;

    EXPECT_EQ(decimal.err, "十进制数据有误!\n");
    EXPECT_EQ(character.err, "只能输入一个汉字!\n");
    EXPECT_EQ(letters.code, kExitFilled);
    // One limit for the three calls together, with ample room for a slow machine.
    EXPECT_LT(elapsed, std::chrono::seconds(2));
}

// ---- The whole grid.

std::vector<std::string> Split(const std::string& text, char separator)
{
    // An empty field between two separators is kept as an empty string, but a separator at the
    // very end adds none, and empty text gives no parts at all.
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);)
        parts.push_back(part);
    return parts;
}

// Since the newline that ends the output adds no part, the size is the true number of lines.
std::vector<std::string> Lines(const std::string& text) { return Split(text, '\n'); }

// A line's index is its sequence number, which the fixed samples and the loop both rely on.
TEST(QuweiTable, ListsEveryCellInSequenceOrder)
{
    const Result result = Quwei({"table"});
    ASSERT_EQ(result.code, kExitFilled);
    const std::vector<std::string> lines = Lines(result.out);
    // 94 rows of 94 cells make 8836. The test must stop on another size, as the fixed indices
    // below would reach past the end.
    ASSERT_EQ(lines.size(), 8836u);
    // The fifth column is U+3000, a blank of its own and no separator; only tabs divide the
    // fields.
    EXPECT_EQ(lines[0], "01\t01\tA1\tA1\t　\tAAA\t0\t00\t00\t00");
    // Index 188 is (3 - 1) × 94, the first cell of row 03.
    EXPECT_EQ(lines[188], "03\t01\tA3\tA1\t！\tAHG\t188\t00\t07\t06");
    EXPECT_EQ(lines[1410], "10\t01\tB0\tA1\t啊\tCCG\t1410\t02\t02\t06");
    // Uses ASSERT in the loop, so that one shifted line ends the test and does not print thousands
    // of failures after it.
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::vector<std::string> fields = Split(lines[n], '\t');
        // Also makes the access to the seventh field below valid.
        ASSERT_EQ(fields.size(), 10u) << lines[n];
        ASSERT_EQ(fields[6], std::to_string(n)) << lines[n];
    }
}

// The text table is written without a field set; the JSON table goes through FillFields. They
// agree in every field of every cell.
TEST(QuweiTable, AgreesWithTheFieldsFillFieldsWrites)
{
    const std::vector<std::string> lines = Lines(Quwei({"table"}).out);
    const std::vector<std::string> json = Lines(Quwei({"--json", "table"}).out);
    // The loop walks both lists by one index, so they must be equally long.
    ASSERT_EQ(lines.size(), json.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // Must be ordered_json: the values are compared with the columns by position, and plain
        // json would hand them over sorted by key.
        const nlohmann::ordered_json fields = nlohmann::ordered_json::parse(json[n]);
        std::vector<std::string> filled;
        // Iterating an object gives its values without the keys. Each must be a JSON string, as
        // the conversion to std::string throws for a number, so this also holds "decimal" to being
        // text.
        for (const auto& value : fields)
            filled.push_back(value);
        // Compares whole rows, so a difference shows all ten fields side by side with the cell's
        // number.
        ASSERT_EQ(Split(lines[n], '\t'), filled) << n;
    }
}

TEST(QuweiTable, AsJsonLinesHasTheSameKeys)
{
    // The flag follows the subcommand here, while the test above puts it first.
    const Result result = Quwei({"table", "--json"});
    ASSERT_EQ(result.code, kExitFilled);
    const std::vector<std::string> lines = Lines(result.out);
    ASSERT_EQ(lines.size(), 8836u);
    // The last line is taken for its known content, cell 94 of row 94, number 94 × 94 - 1 = 8835.
    const auto last = nlohmann::ordered_json::parse(lines.back());
    std::vector<std::string> keys;
    for (const auto& item : last.items())
        keys.push_back(item.key());
    // The same names in the same order as the columns of the text table.
    EXPECT_EQ(keys, (std::vector<std::string>{"row", "cell", "high", "low", "char", "letters", "decimal", "digit0",
                                              "digit1", "digit2"}));
    EXPECT_EQ(last["letters"], "NBV");
    EXPECT_EQ(last["decimal"], "8835");
    // A single key is looked up, so it does not matter that plain json loses the order.
    EXPECT_EQ(nlohmann::json::parse(lines[1410])["char"], "啊");
}

// ---- quwei show

// Any number of TEXT operands, each shown in turn, as echo prints its operands; - is standard input.
TEST(QuweiShow, ShowsEachTextInTurn)
{
    // The expected output of the longer runs is put together from single runs, so this test stays
    // true when the layout of a line changes.
    const std::string hao = Quwei({"show", "号"}).out;
    const std::string zhong = Quwei({"show", "中"}).out;
    const Result both = Quwei({"show", "号", "中"});
    EXPECT_EQ(both.code, kExitFilled);
    EXPECT_EQ(both.out, hao + zhong);
    // The dash stands between two operands to show that standard input is read at its place in the
    // row and not first or last.
    const Result piped = Quwei({"show", "号", "-", "中"}, "啊");
    EXPECT_EQ(piped.out, hao + Quwei({"show", "啊"}).out + zhong);
    // One outside the grid decides the exit code; the others are still shown.
    const Result outside = Quwei({"show", "丂", "号"});
    // The character outside comes first, so this also shows that a later good one does not reset
    // the code.
    EXPECT_EQ(outside.code, kExitNoCell);
    EXPECT_EQ(outside.out, Quwei({"show", "丂"}).out + hao);
    // Invalid UTF-8 names the operand and ends the run; what was printed before it stands.
    const Result invalid = Quwei({"show", "号", "\xB0\xA1", "中"});
    EXPECT_EQ(invalid.code, kExitUsage);
    // 中 after the bad operand is missing, which shows that the run ended there.
    EXPECT_EQ(invalid.out, hao);
    // With several operands the message numbers them from 1; with a single one it says TEXT alone,
    // as the rows of Rejects expect. The byte is counted within the operand.
    EXPECT_EQ(invalid.err, "quwei: TEXT 2 is not valid UTF-8 at byte 1 (counted from 1)\n");
}

// Holds the rows for calls that print something, whether they end in kExitFilled or in
// kExitNoCell.
class Show : public testing::TestWithParam<CommandCase> {};

// Output is compared byte for byte, the two blanks between the notations included.
TEST_P(Show, PrintsTheNotationsUsersKnow) { testing_support::ExpectGives(GetParam()); }

// A call that prints `out`, nothing on standard error, and gives `code`.
CommandCase Shows(std::string name, std::vector<std::string> args, int code, std::string out)
{
    // Takes the code as a parameter, unlike JsonRow, because a character outside the grid is still
    // shown but gives kExitNoCell.
    return {std::move(name), std::move(args), "", code, std::move(out), ""};
}

// From cell 1601 the other notations follow: row 16 is hexadecimal 10, adding 20 to 10 01 gives
// 3021, adding A0 gives B0A1, and 15 × 94 + 0 is 1410. 座 is number 5164 and 亍 5170, as five cells
// lie between the two levels. An empty cell of the grid and ASCII both count as kExitFilled; one
// character outside GB 2312 turns the whole run to kExitNoCell. Control characters appear as
// pictures, so a newline cannot break its own line. In JSON, characters without a cell have a
// cp936 key in place of the grid's keys.
INSTANTIATE_TEST_SUITE_P(
    Characters, Show,
    testing::ValuesIn(std::vector<CommandCase>{
        Shows("IdeographicSpace", {"show", "　"}, kExitFilled,
         "　  区位码 0101  国标码 2121  内码 A1A1  区位组 01 01  顺序 0 AAA  U+3000  UTF-8 E3 80 80\n"),
        Shows("IdeographicComma", {"show", "、"}, kExitFilled,
         "、  区位码 0102  国标码 2122  内码 A1A2  区位组 01 02  顺序 1 AAB  U+3001  UTF-8 E3 80 81\n"),
        Shows("FirstLevelOneHanzi", {"show", "啊"}, kExitFilled,
         "啊  区位码 1601  国标码 3021  内码 B0A1  区位组 10 01  顺序 1410 CCG  U+554A  UTF-8 E5 95 8A  拼音 a\n"),
        Shows("LastLevelOneHanzi", {"show", "座"}, kExitFilled,
         "座  区位码 5589  国标码 5779  内码 D7F9  区位组 37 59  顺序 5164 HQQ  U+5EA7  UTF-8 E5 BA A7  拼音 zuò\n"),
        Shows("FirstLevelTwoHanzi", {"show", "亍"}, kExitFilled,
         "亍  区位码 5601  国标码 5821  内码 D8A1  区位组 38 01  顺序 5170 HQW  U+4E8D  UTF-8 E4 BA 8D  拼音 chù\n"),
        Shows("LastCell", {"show", "\uE4C5"}, kExitFilled,
         "\uE4C5  区位码 9494  国标码 7E7E  内码 FEFE  区位组 5E 5E  顺序 8835 NBV  U+E4C5  UTF-8 EE 93 85"
         "  (a cell GB 2312 leaves empty)\n"),
        Shows("GbkAdditionInAnEmptyCell", {"show", "ⅰ"}, kExitFilled,
         "ⅰ  区位码 0201  国标码 2221  内码 A2A1  区位组 02 01  顺序 94 ADQ  U+2170  UTF-8 E2 85 B0"
         "  (a cell GB 2312 leaves empty)\n"),
        Shows("GbkOnly", {"show", "丂"}, kExitNoCell,
         "丂  U+4E02  UTF-8 E4 B8 82  not in GB 2312; code page 936 (GBK) bytes 81 40  拼音 kǎo\n"),
        Shows("Ascii", {"show", "?"}, kExitFilled,
         "?  U+003F  UTF-8 3F  ASCII, no cell of the grid; one byte 3F in GB 2312 and code page 936\n"),
        Shows("Emoji", {"show", "😀"}, kExitNoCell, "😀  U+1F600  UTF-8 F0 9F 98 80  not in code page 936\n"),
        Shows("NewlineShowsItsPicture", {"show", "\n"}, kExitFilled,
         "␊  U+000A  UTF-8 0A  ASCII, no cell of the grid; one byte 0A in GB 2312 and code page 936\n"),
        Shows("DeleteShowsItsPicture", {"show", "\x7F"}, kExitFilled,
         "␡  U+007F  UTF-8 7F  ASCII, no cell of the grid; one byte 7F in GB 2312 and code page 936\n"),
        Shows("C1ControlShowsAStandIn", {"show", "\u0085"}, kExitNoCell, "⍰  U+0085  UTF-8 C2 85  not in code page 936\n"),
        Shows("LineSeparatorShowsAStandIn", {"show", "\u2028"}, kExitNoCell,
         "⍰  U+2028  UTF-8 E2 80 A8  not in code page 936\n"),
        Shows("EuroIsOneByteOfCodePage936", {"show", "€"}, kExitNoCell,
         "€  U+20AC  UTF-8 E2 82 AC  not in GB 2312; code page 936 (GBK) bytes 80\n"),
        Shows("OneLineEach", {"show", "啊丂"}, kExitNoCell,
         "啊  区位码 1601  国标码 3021  内码 B0A1  区位组 10 01  顺序 1410 CCG  U+554A  UTF-8 E5 95 8A  拼音 a\n"
         "丂  U+4E02  UTF-8 E4 B8 82  not in GB 2312; code page 936 (GBK) bytes 81 40  拼音 kǎo\n"),
        Shows("Json", {"show", "啊丂😀", "--json"}, kExitNoCell,
         R"({"char":"啊","codepoint":"U+554A","utf8":"E5 95 8A","utf16":"554A","gb18030":"B0 A1","big5":"B0 DA",)"
         R"("name":"CJK UNIFIED IDEOGRAPH-554A","c_escape":"\\u554A","html":"&#x554A;","url":"%E5%95%8A",)"
         R"("gb2312":true,"assigned":true,"quwei":"1601","guobiao":"3021","neima":"B0A1","row":"10","cell":"01",)"
         R"("decimal":"1410","letters":"CCG","pinyin":["a","ā","è","á","ǎ","à"],"jyutping":["aa1"],)"
         R"("radical":{"number":"30","char":"口","strokes":8},"strokes":10,"cangjie":"RNLR","four_corner":"6102.0",)"
         R"("telegraph":{"mainland":"0759","taiwan":null},"tgh":{"level":"一级","number":1915},)"
         R"("definition":"exclamatory particle","traditional":[],"simplified":[]})" "\n"
         R"({"char":"丂","codepoint":"U+4E02","utf8":"E4 B8 82","utf16":"4E02","gb18030":"81 40","big5":null,)"
         R"("name":"CJK UNIFIED IDEOGRAPH-4E02","c_escape":"\\u4E02","html":"&#x4E02;","url":"%E4%B8%82",)"
         R"("gb2312":false,"cp936":"8140","pinyin":["kǎo","qiǎo","yú"],"jyutping":["haau2"],)"
         R"("radical":{"number":"1","char":"一","strokes":1},"strokes":2,"cangjie":"MVS","four_corner":null,)"
         R"("telegraph":{"mainland":null,"taiwan":null},"tgh":null,)"
         R"("definition":"obstruction of breath (qi) as it seeks release; variant of other characters",)"
         R"("traditional":[],"simplified":[]})" "\n"
         R"({"char":"😀","codepoint":"U+1F600","utf8":"F0 9F 98 80","utf16":"D83D DE00","gb18030":"94 39 FC 36",)"
         R"("big5":null,"name":"GRINNING FACE","c_escape":"\\U0001F600","html":"&#x1F600;","url":"%F0%9F%98%80",)"
         R"("gb2312":false,"cp936":null,"pinyin":[],"jyutping":[],"radical":null,"strokes":null,"cangjie":null,"four_corner":null,)"
         R"("telegraph":{"mainland":null,"taiwan":null},"tgh":null,"definition":null,"traditional":[],"simplified":[]})" "\n"),
    }),
    testing_support::ByName{});

// Four rows below share this line: the same cell reached by three notations must print the same
// text as 啊 itself.
const std::string kA = "啊  区位码 1601  国标码 3021  内码 B0A1  区位组 10 01  顺序 1410 CCG  U+554A  UTF-8 E5 95 8A  拼音 a\n";

// Hexadecimal codes are read in either case but printed in capitals: 7e7e comes back as 7E7E. Less
// 20 in each byte that is 5E 5E, decimal 94 94, the last cell. 0101 covers the other end of the
// grid.
INSTANTIATE_TEST_SUITE_P(Codes, Show,
                         testing::ValuesIn(std::vector<CommandCase>{
                             Shows("Quwei", {"show", "--quwei", "1601"}, kExitFilled, kA),
                             Shows("Guobiao", {"show", "--guobiao", "3021"}, kExitFilled, kA),
                             Shows("GuobiaoLowerCase", {"show", "--guobiao", "7e7e"}, kExitFilled,
                              "\uE4C5  区位码 9494  国标码 7E7E  内码 FEFE  区位组 5E 5E  顺序 8835 NBV  U+E4C5"
                              "  UTF-8 EE 93 85  (a cell GB 2312 leaves empty)\n"),
                             Shows("Neima", {"show", "--neima", "B0A1"}, kExitFilled, kA),
                             Shows("NeimaLowerCase", {"show", "--neima", "b0a1"}, kExitFilled, kA),
                             Shows("FirstCell", {"show", "--quwei", "0101"}, kExitFilled,
                              "　  区位码 0101  国标码 2121  内码 A1A1  区位组 01 01  顺序 0 AAA  U+3000  UTF-8 E3 80 80\n"),
                         }),
                         testing_support::ByName{});

// ---- What the character is, from Unihan, and look-ups by sound and shape

INSTANTIATE_TEST_SUITE_P(
    Facts, Show,
    testing::ValuesIn(std::vector<CommandCase>{
        Shows("Polyphone", {"show", "--all", "中"}, kExitFilled,
         "中  U+4E2D  CJK UNIFIED IDEOGRAPH-4E2D\n"
         "  区位码    5448\n"
         "  国标码    5650\n"
         "  内码      D6D0\n"
         "  区位组    36 30\n"
         "  顺序      5029 HLL\n"
         "  UTF-8     E4 B8 AD\n"
         "  UTF-16    4E2D\n"
         "  GB 18030  D6 D0\n"
         "  Big5      A4 A4\n"
         "  C         \\u4E2D\n"
         "  HTML      &#x4E2D;\n"
         "  URL       %E4%B8%AD\n"
         "  拼音      zhōng, zhòng\n"
         "  粤拼      zung1\n"
         "  部首      丨 (2) + 3\n"
         "  笔画      4\n"
         "  仓颉      L\n"
         "  四角号码  5000.6\n"
         "  电码      mainland 0022, Taiwan 0022\n"
         "  规范字表  一级 113\n"
         "  释义      central; center, middle; in the midst of; hit (target); attain\n"),
        Shows("SimplifiedWithItsTraditional", {"show", "--all", "号"}, kExitFilled,
         "号  U+53F7  CJK UNIFIED IDEOGRAPH-53F7\n"
         "  区位码    2637\n"
         "  国标码    3A45\n"
         "  内码      BAC5\n"
         "  区位组    1A 25\n"
         "  顺序      2386 DNU\n"
         "  UTF-8     E5 8F B7\n"
         "  UTF-16    53F7\n"
         "  GB 18030  BA C5\n"
         "  Big5      none (not in code page 950)\n"
         "  C         \\u53F7\n"
         "  HTML      &#x53F7;\n"
         "  URL       %E5%8F%B7\n"
         "  拼音      hào, hao, háo, xiāo\n"
         "  粤拼      hou6\n"
         "  部首      口 (30) + 2\n"
         "  笔画      5\n"
         "  仓颉      RMVS\n"
         "  四角号码  6020.7\n"
         "  电码      mainland 5714\n"
         "  规范字表  一级 243\n"
         "  释义      mark, sign; symbol; number\n"
         "  繁体      號 (not in GB 2312)\n"),
        Shows("TraditionalWithItsSimplified", {"show", "--all", "號"}, kExitNoCell,
         "號  U+865F  CJK UNIFIED IDEOGRAPH-865F\n"
         "  GB 2312   not in GB 2312; code page 936 (GBK) bytes CC 96\n"
         "  UTF-8     E8 99 9F\n"
         "  UTF-16    865F\n"
         "  GB 18030  CC 96\n"
         "  Big5      B8 B9\n"
         "  C         \\u865F\n"
         "  HTML      &#x865F;\n"
         "  URL       %E8%99%9F\n"
         "  拼音      hào, hao, háo\n"
         "  粤拼      hou6\n"
         "  部首      虍 (141) + 7\n"
         "  笔画      13\n"
         "  仓颉      RSYPU\n"
         "  四角号码  6121.1\n"
         "  电码      Taiwan 5714\n"
         "  释义      mark, sign; symbol; number\n"
         "  简体      号 (区位码 2637)\n"),
        Shows("SymbolHasNoFacts", {"show", "--all", "！"}, kExitFilled,
         "！  U+FF01  FULLWIDTH EXCLAMATION MARK\n"
         "  区位码    0301\n"
         "  国标码    2321\n"
         "  内码      A3A1\n"
         "  区位组    03 01\n"
         "  顺序      188 AHG\n"
         "  UTF-8     EF BC 81\n"
         "  UTF-16    FF01\n"
         "  GB 18030  A3 A1\n"
         "  Big5      A1 49\n"
         "  C         \\uFF01\n"
         "  HTML      &#xFF01;\n"
         "  URL       %EF%BC%81\n"),
    }),
    testing_support::ByName{});

// The same sentence serves two failures. Alone it answers a code of the wrong form, with
// kExitUsage; the rows at the end of the file put it after "names no cell of the grid", with
// kExitNoCell.
const std::string kQuweiForm = "quwei: --quwei takes four decimal digits, row and cell from 01 to 94, as 1601\n";
// The colon at the end belongs to the spelling u: for ü and does not announce anything.
const std::string kPinyinForm = "quwei: --pinyin takes one syllable with a tone mark (zhōng), a tone number (zhong1; 5 or 0 "
                                "for the neutral tone) or no tone (zhong); ü as ü, v or u:\n";
// The two signs in brackets look alike but are different characters: ⼝ is U+2F1D, a radical, and 口
// is U+53E3, an ideograph. Both are accepted, so an editor that normalises one into the other
// would spoil this text.
const std::string kRadicalForm = "quwei: --radical takes a radical's number from 1 to 214, with ' for its simplified form "
                                 "(120'), the radical (⼝) or the ideograph it stands for (口)\n";
// The rows try both sides of the range, -1 and 100.
const std::string kStrokesForm = "quwei: --strokes takes a number of strokes from 0 to 99\n";
// Exactly four digits, leading zeros included: 0759 is a code, while 172 is refused and not filled
// up with a zero.
const std::string kTelegraphForm = "quwei: --telegraph takes a telegraph code (中文电码) of four digits, as 1728\n";
// One answer for a look-up given with TEXT and for one given with a code. Look-ups may be combined
// with each other, as the rows for --radical with --strokes show.
const std::string kOneOfThem =
    "quwei: show takes TEXT, one code or a look-up by --pinyin, --radical, --strokes and --telegraph, not two of them\n";

// A value of the wrong form gives kExitUsage, a proper search without a match gives kExitNoCell.
// Combined look-ups must all hold: 0759 exists and so does zhong, but no character has both. That
// row gives --telegraph first and still expects --pinyin first in the message, so the order there
// is fixed and not the user's. The message also names the set searched, GB 2312 unless --charset
// says otherwise. The negative count is written with an equals sign to tie -1 to --strokes.
INSTANTIATE_TEST_SUITE_P(
    LookUps, Rejects,
    testing::ValuesIn(std::vector<CommandCase>{
        Reject("PinyinWithADigitInside", {"show", "--pinyin", "zh1ong"}, kExitUsage, kPinyinForm),
        Reject("PinyinWithTwoTones", {"show", "--pinyin", "zhōng1"}, kExitUsage, kPinyinForm),
        Reject("PinyinToneSix", {"show", "--pinyin", "zhong6"}, kExitUsage, kPinyinForm),
        Reject("PinyinHanzi", {"show", "--pinyin", "中"}, kExitUsage, kPinyinForm),
        Reject("PinyinEmpty", {"show", "--pinyin", ""}, kExitUsage, kPinyinForm),
        Reject("PinyinInvalidUtf8", {"show", "--pinyin", "zh\xC5"}, kExitUsage, kPinyinForm),
        Reject("RadicalZero", {"show", "--radical", "0"}, kExitUsage, kRadicalForm),
        Reject("Radical215", {"show", "--radical", "215"}, kExitUsage, kRadicalForm),
        Reject("RadicalNotARadical", {"show", "--radical", "中"}, kExitUsage, kRadicalForm),
        Reject("RadicalTwoApostrophes", {"show", "--radical", "120''"}, kExitUsage, kRadicalForm),
        Reject("StrokesNotANumber", {"show", "--strokes", "four"}, kExitUsage, kStrokesForm),
        Reject("StrokesNegative", {"show", "--strokes=-1"}, kExitUsage, kStrokesForm),
        Reject("StrokesHundred", {"show", "--radical", "30", "--strokes", "100"}, kExitUsage, kStrokesForm),
        Reject("TelegraphThreeDigits", {"show", "--telegraph", "172"}, kExitUsage, kTelegraphForm),
        Reject("TelegraphFiveDigits", {"show", "--telegraph", "17280"}, kExitUsage, kTelegraphForm),
        Reject("TelegraphSigned", {"show", "--telegraph", "+172"}, kExitUsage, kTelegraphForm),
        Reject("TelegraphHanzi", {"show", "--telegraph", "张"}, kExitUsage, kTelegraphForm),
        Reject("ALookUpAndText", {"show", "--pinyin", "a", "啊"}, kExitUsage, kOneOfThem),
        Reject("ALookUpAndACode", {"show", "--pinyin", "a", "--quwei", "1601"}, kExitUsage, kOneOfThem),
        Reject("ATelegraphCodeAndText", {"show", "--telegraph", "1728", "张"}, kExitUsage, kOneOfThem),
        Reject("CharsetAlone", {"show", "--charset", "cp936", "啊"}, kExitUsage,
         "quwei: --charset chooses where --pinyin, --radical, --strokes and --telegraph look: give one of them\n"),
        Reject("NoSuchTelegraphCode", {"show", "--telegraph", "0000"}, kExitNoCell,
         "quwei: no character of GB 2312 matches --telegraph 0000\n"),
        Reject("NoSuchTelegraphCodeInCodePage936", {"show", "--charset", "cp936", "--telegraph", "9999"}, kExitNoCell,
         "quwei: no character of code page 936 matches --telegraph 9999\n"),
        Reject("TelegraphCodeOfAnotherReading", {"show", "--telegraph", "0759", "--pinyin", "zhong"}, kExitNoCell,
         "quwei: no character of GB 2312 matches --pinyin zhong --telegraph 0759\n"),
        Reject("NoSuchSyllable", {"show", "--pinyin", "zzz"}, kExitNoCell,
         "quwei: no character of GB 2312 matches --pinyin zzz\n"),
        Reject("NoSuchTone", {"show", "--pinyin", "zhong2"}, kExitNoCell,
         "quwei: no character of GB 2312 matches --pinyin zhong2\n"),
        Reject("NoSuchShapeInCodePage936", {"show", "--charset", "cp936", "--radical", "口", "--strokes", "40"}, kExitNoCell,
         "quwei: no character of code page 936 matches --radical 口 --strokes 40\n"),
    }),
    testing_support::ByName{});

// A look-up by telegraph code searches both code books, and each line shows the character's codes.
INSTANTIATE_TEST_SUITE_P(
    Telegraph, Show,
    testing::ValuesIn(std::vector<CommandCase>{
        Shows("MainlandCodeAndTaiwanCode", {"show", "--telegraph", "0759"}, kExitFilled,
         "啊  区位码 1601  国标码 3021  内码 B0A1  区位组 10 01  顺序 1410 CCG  U+554A  UTF-8 E5 95 8A  拼音 a"
         "  电码 mainland 0759\n"
         "哆  区位码 2263  国标码 365F  内码 B6DF  区位组 16 3F  顺序 2036 DAI  U+54C6  UTF-8 E5 93 86  拼音 duō"
         "  电码 mainland 8135, Taiwan 0759\n"),
        Shows("NarrowedByReading", {"show", "--telegraph", "0759", "--pinyin", "a"}, kExitFilled,
         "啊  区位码 1601  国标码 3021  内码 B0A1  区位组 10 01  顺序 1410 CCG  U+554A  UTF-8 E5 95 8A  拼音 a"
         "  电码 mainland 0759\n"),
        Shows("TraditionalFormInCodePage936", {"show", "--charset", "cp936", "--telegraph", "1728"}, kExitFilled,
         "張  U+5F35  UTF-8 E5 BC B5  not in GB 2312; code page 936 (GBK) bytes 8F 88  拼音 zhāng  电码 Taiwan 1728\n"
         "张  区位码 5337  国标码 5545  内码 D5C5  区位组 35 25  顺序 4924 HHK  U+5F20  UTF-8 E5 BC A0  拼音 zhāng"
         "  电码 mainland 1728\n"),
    }),
    testing_support::ByName{});

// The lines of the look-ups' output, and for each the bytes code page 936 gives its character.
std::vector<std::string> Cp936BytesOfLines(const std::string& out)
{
    // One entry for each line, in the order printed, so the size is also the number of matches.
    std::vector<std::string> bytes;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // The character is what stands before the first blank. One without bytes in code page 936
        // becomes "?" and is not dropped, which keeps the count right; 3F is also below the lead
        // bytes of hanzi, so such an entry among them would break the sorted order.
        bytes.push_back(codepage::ToCp936(line.substr(0, line.find(' '))).value_or("?"));
    }
    return bytes;
}

// Without a tone the search takes all tones, so 啊 with a and 阿 with ā both match.
TEST(QuweiShowLookUp, PinyinAStartsAsThePrintedTableDoes)
{
    const Result result = Quwei({"show", "--pinyin", "a"});
    EXPECT_EQ(result.code, kExitFilled);
    EXPECT_EQ(result.err, "");
    // Only the first two lines are fixed, as the rest of the list depends on the readings in the
    // data.
    EXPECT_TRUE(result.out.starts_with(
        "啊  区位码 1601  国标码 3021  内码 B0A1  区位组 10 01  顺序 1410 CCG  U+554A  UTF-8 E5 95 8A  拼音 a\n"
        "阿  区位码 1602  国标码 3022  内码 B0A2  区位组 10 02  顺序 1411 CCH  U+963F  UTF-8 E9 98 BF  拼音 ā\n"))
        << result.out;
}

// GB 2312's matches come in 区位码 order; code page 936's in byte order, and hold GB 2312's.
TEST(QuweiShowLookUp, ComesInTheOrderOfTheCharacterSet)
{
    // Only the first list names its type; the loop's element type is deduced from it and the
    // others convert to it. The searches cover the sound, a simplified radical, a radical with
    // strokes, strokes alone and a telegraph code.
    for (const std::vector<std::string>& search :
         {std::vector<std::string>{"--pinyin", "zhong"}, {"--radical", "120'"}, {"--radical", "⼝", "--strokes", "3"},
          {"--strokes", "7"}, {"--telegraph", "1728"}}) {
        std::vector<std::string> gb2312{"show"};
        gb2312.insert(gb2312.end(), search.begin(), search.end());
        std::vector<std::string> cp936 = gb2312;
        // The second call differs from the first in the character set alone, so the comparison
        // below measures just that.
        cp936.insert(cp936.end(), {"--charset", "cp936"});
        // Names the search in a failure, by its first option and that option's value.
        SCOPED_TRACE(cp936.back() + " " + search.front() + " " + search[1]);
        const Result inGb2312 = Quwei(gb2312);
        const Result inCp936 = Quwei(cp936);
        // An empty result would pass the checks for order, so both searches must first succeed.
        ASSERT_EQ(inGb2312.code, kExitFilled);
        ASSERT_EQ(inCp936.code, kExitFilled);
        // Both results are turned into code page 936 bytes, which gives one measure for comparing
        // their order and their content.
        const std::vector<std::string> small = Cp936BytesOfLines(inGb2312.out);
        const std::vector<std::string> large = Cp936BytesOfLines(inCp936.out);
        // Within GB 2312 the bytes of EUC-CN follow the 区位码.
        EXPECT_TRUE(std::ranges::is_sorted(small));
        // Strings compare their bytes as unsigned, so 81 40 comes before B0 A1, as in the code
        // page.
        EXPECT_TRUE(std::ranges::is_sorted(large));
        // Strictly more: a search added to the list above needs at least one match outside GB
        // 2312.
        EXPECT_GT(large.size(), small.size());
        // std::ranges::includes needs both ranges sorted by the same order, so it has meaning only
        // when the two checks for order hold.
        EXPECT_TRUE(std::ranges::includes(large, small));
    }
}

// Text, JSON and --all must agree on the number of matches for one search.
TEST(QuweiShowLookUp, EachFormPrintsEveryMatch)
{
    // zhong1 and zhōng are two spellings of one search, so this also shows that they find equally
    // many characters.
    const std::vector<std::string> lines = Cp936BytesOfLines(Quwei({"show", "--pinyin", "zhong1"}).out);
    const Result json = Quwei({"--json", "show", "--pinyin", "zhōng"});
    ASSERT_EQ(json.code, kExitFilled);
    std::istringstream objects(json.out);
    std::size_t count = 0;
    // The count grows in the loop's header, once for each line read.
    for (std::string object; std::getline(objects, object); ++count) {
        const nlohmann::json line = nlohmann::json::parse(object);
        const std::vector<std::string> readings = line["pinyin"];
        // The reading may stand anywhere in the list, since a character matches by any of its
        // readings and not only by the first: 中 has both zhōng and zhòng.
        EXPECT_NE(std::ranges::find(readings, "zhōng"), readings.end()) << object;
    }
    // Ties the number of JSON objects to the number of text lines.
    EXPECT_EQ(count, lines.size());
    // A block each, its first line unindented.
    const Result all = Quwei({"show", "--all", "--pinyin", "zhong1"});
    std::istringstream block(all.out);
    // Counts blocks by their first lines, as the details below are indented by two blanks.
    std::size_t heads = 0;
    for (std::string line; std::getline(block, line);)
        heads += line.starts_with("  ") ? 0 : 1;
    // A blank line between blocks would count as a head too, so the equality also requires that
    // there is none.
    EXPECT_EQ(heads, lines.size());
}

// First codes of the wrong form, with kExitUsage: +601 has four characters, but a sign is no
// digit. Then codes of the right form that miss the grid, with kExitNoCell, just past its edges:
// row 95, cell 00, byte 20 below 21 and byte FF above FE. The truncated E5 95 is the start of 啊,
// and the error names byte 1, where the character begins, not the place where it breaks off.
INSTANTIATE_TEST_SUITE_P(
    Codes, Rejects,
    testing::ValuesIn(std::vector<CommandCase>{
        Reject("QuweiTooShort", {"show", "--quwei", "161"}, kExitUsage, kQuweiForm),
        Reject("QuweiHex", {"show", "--quwei", "16A1"}, kExitUsage, kQuweiForm),
        Reject("QuweiSigned", {"show", "--quwei", "+601"}, kExitUsage, kQuweiForm),
        Reject("GuobiaoNotHex", {"show", "--guobiao", "30G1"}, kExitUsage,
               "quwei: --guobiao takes four hexadecimal digits, two bytes from 21 to 7E, as 3021\n"),
        Reject("NeimaTooLong", {"show", "--neima", "B0A1A1"}, kExitUsage,
               "quwei: --neima takes four hexadecimal digits, two bytes from A1 to FE, as B0A1\n"),
        Reject("TextAndCode", {"show", "啊", "--neima", "B0A1"}, kExitUsage,
         "quwei: --neima B0A1 and TEXT 啊 were both given: write quwei show --neima B0A1 and quwei show 啊 apart\n"),
        Reject("CheckUnknownCharset", {"check", "--charset", "big5"}, kExitUsage,
               "--charset: big5 not in {gb2312,cp936}\n" + kRunWithHelp),
        Reject("InvalidUtf8", {"show", "\xE5\x95"}, kExitUsage,
               "quwei: TEXT is not valid UTF-8 at byte 1 (counted from 1)\n"),
        Reject("QuweiRow95", {"show", "--quwei", "9501"}, kExitNoCell,
         "quwei: 9501 names no cell of the grid: --quwei takes four decimal digits, row and cell from 01 to 94, "
         "as 1601\n"),
        Reject("QuweiCell00", {"show", "--quwei", "1600"}, kExitNoCell,
         "quwei: 1600 names no cell of the grid: --quwei takes four decimal digits, row and cell from 01 to 94, "
         "as 1601\n"),
        Reject("GuobiaoBelow21", {"show", "--guobiao", "2020"}, kExitNoCell,
         "quwei: 2020 names no cell of the grid: --guobiao takes four hexadecimal digits, two bytes from 21 to 7E, "
         "as 3021\n"),
        Reject("NeimaFF", {"show", "--neima", "B0FF"}, kExitNoCell,
         "quwei: B0FF names no cell of the grid: --neima takes four hexadecimal digits, two bytes from A1 to FE, "
         "as B0A1\n"),
    }),
    testing_support::ByName{});

} // namespace
} // namespace quwei::cli
