// SPDX-License-Identifier: MIT
// quwei encode: the bytes each target is given, what is written for what it lacks, the report of
// every replacement and loss, and output to a file whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>


#include "cli/failures.h"
#include "codepage/utf8.h"
#include "encode/stand_ins.h"
#include "support/command_case.h"
#include "support/param_name.h"
#include "support/run_quwei.h"

namespace quwei::cli {
namespace {

using testing_support::CommandCase;
using testing_support::Quwei;
using testing_support::Result;

class Encode : public testing::TestWithParam<CommandCase> {};

TEST_P(Encode, WritesTheBytesAndReportsEachReplacementAndLoss) { testing_support::ExpectGives(GetParam()); }

// The closing line of a run that reached its end. Runs that are refused print only their error, so
// their cases are written without it.
std::string Summary(const std::string& rest) { return "quwei: " + rest + "\n"; }

// Each entry gives arguments, input, exit code, standard output and standard error. Characters are
// counted as code points, newlines and a leading byte order mark included. A literal such as
// "\xA3\xA4" "5" is split because a hex escape would swallow the 5, and "\0a" needs its length of
// 2 or it would end at the zero byte. Input that is not UTF-8 still leaves what came before it on
// standard output: 啊 takes three bytes, so the bad one is byte 4.
INSTANTIATE_TEST_SUITE_P(
    Texts, Encode,
    testing::ValuesIn(std::vector<CommandCase>{
        // Simplified text is written as it is.
        {"SimplifiedToGb2312", {"encode", "--to", "gb2312"}, "中文\n", kExitFilled, "\xD6\xD0\xCE\xC4\n",
         Summary("3 characters read, written as GB 2312; none replaced or lost")},
        {"AnyCaseOfTheName", {"encode", "--to", "GB2312"}, "啊", kExitFilled, "\xB0\xA1",
         Summary("1 character read, written as GB 2312; none replaced or lost")},
        // Traditional text: refused at its first character GB 2312 lacks, with what check suggests.
        {"TraditionalRefusedWithTheSimplifiedForm", {"encode", "--to", "gb2312"}, "中文\n號碼", kExitRejected, "",
         "quwei: -:2:1: 號 U+865F: GB 2312 lacks it; GB 2312 has 号 (区位码 2637)\n"},
        {"TraditionalHeldByGbk", {"encode", "--to", "gbk"}, "號", kExitFilled, "\xCC\x96",
         Summary("1 character read, written as code page 936 (GBK); none replaced or lost")},
        {"Simplify", {"encode", "--to", "gb2312", "--simplify"}, "號碼 ok", kExitFilled, "\xBA\xC5\xC2\xEB ok",
         "-:1:1: 號 U+865F simplified to 号 U+53F7\n-:1:2: 碼 U+78BC simplified to 码 U+7801\n" +
             Summary("5 characters read, written as GB 2312; 2 replaced (2 simplified)")},
        {"SimplifyLeavesWhatTheTargetHolds", {"encode", "--to", "gbk", "--simplify"}, "號", kExitFilled, "\xCC\x96",
         Summary("1 character read, written as code page 936 (GBK); none replaced or lost")},
        // The phrase decides: 乾隆 keeps its 乾, 乾燥 becomes 干燥, though GB 2312 holds 乾.
        {"OpenccByPhrase", {"encode", "--to", "gb2312", "--opencc"}, "乾隆\n乾燥", kExitFilled,
         "\xC7\xAC\xC2\xA1\n\xB8\xC9\xD4\xEF",
         "-:2:1: 乾 U+4E7E converted by OpenCC to 干 U+5E72\n" +
             Summary("5 characters read, written as GB 2312; 1 replaced (1 by OpenCC)")},
        {"OpenccToTaiwansFormsForBig5", {"encode", "--to", "big5", "--opencc"}, "为着", kExitFilled, "\xAC\xB0\xB5\xDB",
         "-:1:1: 为 U+4E3A converted by OpenCC to 為 U+70BA\n-:1:2: 着 U+7740 converted by OpenCC to 著 U+8457\n" +
             Summary("2 characters read, written as code page 950 (Big5); 2 replaced (2 by OpenCC)")},
        {"OpenccForAnotherScript", {"encode", "--to", "utf-8", "--opencc"}, "號", kExitUsage, "",
         "quwei: --opencc converts text only for GB 2312, GBK, GB 18030 and Big5, not UTF-8\n"},
        // Symbols: ¥ is never GB 18030's four bytes in GBK, which a GBK printer prints as "0 6".
        {"YenRefusedByGbk", {"encode", "--to", "gbk"}, "¥5", kExitRejected, "",
         "quwei: -:1:1: ¥ U+00A5: code page 936 (GBK) lacks it\n"},
        {"YenFoldedForGbk", {"encode", "--to", "gbk", "--fold"}, "¥5", kExitFilled, "\xA3\xA4" "5",
         "-:1:1: ¥ U+00A5 folded to ￥ U+FFE5\n" +
             Summary("2 characters read, written as code page 936 (GBK); 1 replaced (1 folded)")},
        {"YenInGb18030", {"encode", "--to", "gb18030"}, "¥", kExitFilled, "\x81\x30\x84\x36",
         Summary("1 character read, written as GB 18030; none replaced or lost")},
        {"EnDashFoldedForGb2312", {"encode", "--to", "gb2312", "--fold"}, "1–2", kExitFilled, "1-2",
         "-:1:2: – U+2013 folded to - U+002D\n" +
             Summary("3 characters read, written as GB 2312; 1 replaced (1 folded)")},
        // The middle dot and dash people type are GB 2312's A1A4 and A1AA, as check counts them.
        {"MiddleDotAndDashAreGb2312s", {"encode", "--to", "gb2312"}, "·——", kExitFilled, "\xA1\xA4\xA1\xAA\xA1\xAA",
         Summary("3 characters read, written as GB 2312; none replaced or lost")},
        {"EuroFoldedToLetters", {"encode", "--to", "gb2312", "--fold"}, "€", kExitFilled, "EUR",
         "-:1:1: € U+20AC folded to EUR U+0045 U+0055 U+0052\n" +
             Summary("1 character read, written as GB 2312; 1 replaced (1 folded)")},
        // A rare character (生僻字), by each policy.
        {"RareRefused", {"encode", "--to", "gbk"}, "张𠀀", kExitRejected, "",
         "quwei: -:1:2: 𠀀 U+20000: code page 936 (GBK) lacks it\n"},
        {"RareAsQuestion", {"encode", "--to", "gbk", "--missing=question"}, "张𠀀", kExitFilled, "\xD5\xC5?",
         "-:1:2: 𠀀 U+20000 lost, written as ?\n" +
             Summary("2 characters read, written as code page 936 (GBK); 1 lost (1 as ?)")},
        {"RareAsReference", {"encode", "--to", "gbk", "--missing", "ncr"}, "张𠀀", kExitFilled, "\xD5\xC5&#x20000;",
         "-:1:2: 𠀀 U+20000 lost, written as &#x20000;\n" +
             Summary("2 characters read, written as code page 936 (GBK); 1 lost (1 as references)")},
        {"RareSkipped", {"encode", "--to", "gbk", "--missing=skip"}, "张𠀀", kExitFilled, "\xD5\xC5",
         "-:1:2: 𠀀 U+20000 lost, dropped\n" +
             Summary("2 characters read, written as code page 936 (GBK); 1 lost (1 dropped)")},
        {"RareInGb18030", {"encode", "--to", "gb18030"}, "𠀀", kExitFilled, "\x95\x32\x82\x36",
         Summary("1 character read, written as GB 18030; none replaced or lost")},
        {"ReplacedAndLost", {"encode", "--to", "gb2312", "--simplify", "--fold", "--missing=question"}, "號¥𠀀",
         kExitFilled, "\xBA\xC5\xA3\xA4?",
         "-:1:1: 號 U+865F simplified to 号 U+53F7\n-:1:2: ¥ U+00A5 folded to ￥ U+FFE5\n"
         "-:1:3: 𠀀 U+20000 lost, written as ?\n" +
             Summary("3 characters read, written as GB 2312; 2 replaced (1 simplified, 1 folded), 1 lost (1 as ?)")},
        {"QuestionInUtf16", {"encode", "--to", "utf-16be", "--missing=question"}, "a", kExitFilled,
         std::string("\0a", 2), Summary("1 character read, written as UTF-16BE; none replaced or lost")},
        // GB 18030 as its 2022 edition maps it: vertical forms and ideographs once in private use.
        {"Gb18030Of2022", {"encode", "--to", "gb18030"}, "\uFE10\u9FB4", kExitFilled, "\xA6\xD9\xFE\x59",
         Summary("2 characters read, written as GB 18030; none replaced or lost")},
        // Byte order marks: written where the encoding has one; one that starts the input is not text.
        {"BomUtf8", {"encode", "--to", "utf-8", "--bom"}, "啊", kExitFilled, "\xEF\xBB\xBF\xE5\x95\x8A",
         Summary("1 character read, written as UTF-8; none replaced or lost")},
        {"BomUtf16le", {"encode", "--to", "utf-16le", "--bom"}, "啊", kExitFilled, "\xFF\xFE\x4A\x55",
         Summary("1 character read, written as UTF-16LE; none replaced or lost")},
        {"BomUtf16be", {"encode", "--to", "utf-16be", "--bom"}, "啊", kExitFilled, "\xFE\xFF\x55\x4A",
         Summary("1 character read, written as UTF-16BE; none replaced or lost")},
        {"NoBomInGbk", {"encode", "--to", "gbk", "--bom"}, "啊", kExitFilled, "\xB0\xA1",
         Summary("1 character read, written as code page 936 (GBK); none replaced or lost")},
        {"InputsBomNotWritten", {"encode", "--to", "gbk"}, "\xEF\xBB\xBF啊", kExitFilled, "\xB0\xA1",
         Summary("2 characters read, written as code page 936 (GBK); none replaced or lost")},
        {"InputsBomHoldsAColumn", {"encode", "--to", "gb2312"}, "\xEF\xBB\xBF號", kExitRejected, "",
         "quwei: -:1:2: 號 U+865F: GB 2312 lacks it; GB 2312 has 号 (区位码 2637)\n"},
        {"InputsBomBeforeOpencc", {"encode", "--to", "gbk", "--opencc"}, "\xEF\xBB\xBF乾燥", kExitFilled,
         "\xB8\xC9\xD4\xEF",
         "-:1:2: 乾 U+4E7E converted by OpenCC to 干 U+5E72\n" +
             Summary("3 characters read, written as code page 936 (GBK); 1 replaced (1 by OpenCC)")},
        {"BomAndOneInTheInput", {"encode", "--to", "utf-8", "--bom"}, "\xEF\xBB\xBF" "a", kExitFilled,
         "\xEF\xBB\xBF" "a", Summary("2 characters read, written as UTF-8; none replaced or lost")},
        // Usage.
        {"NoTarget", {"encode"}, "", kExitUsage, "", "--to is required\nRun with --help for more information.\n"},
        {"UnknownTarget", {"encode", "--to", "latin1"}, "", kExitUsage, "",
         "--to: latin1 not in {utf-8,gbk,gb18030,gb2312,big5,utf-16le,utf-16be,shift_jis,euc-kr}\n"
         "Run with --help for more information.\n"},
        {"UnknownPolicy", {"encode", "--to", "gbk", "--missing=maybe"}, "", kExitUsage, "",
         "--missing: maybe not in {error,question,ncr,skip}\nRun with --help for more information.\n"},
        {"NotUtf8", {"encode", "--to", "gbk"}, "啊\xFF", kExitUsage, "\xB0\xA1",
         "quwei: standard input is not valid UTF-8 at byte 4 (counted from 1)\n"},
    }),
    testing_support::ByName{});

// One object for each change, in the order of the text, then one with the totals. Unlike the plain
// summary, which names only the kinds that occurred, the totals list every kind, zeros included.
// The bytes themselves still go to standard output.
TEST(EncodeReport, JsonGivesTheSameReportOneObjectALine)
{
    const Result result = Quwei({"--json", "encode", "--to", "gb2312", "--simplify", "--missing=ncr"}, "號𠀀");
    EXPECT_EQ(result.code, kExitFilled);
    EXPECT_EQ(result.out, "\xBA\xC5&#x20000;");
    EXPECT_EQ(result.err,
              "{\"file\":\"-\",\"line\":1,\"column\":1,\"change\":\"simplified\",\"from\":\"號\",\"codepoints\":\"U+865F\","
              "\"to\":\"号\"}\n"
              "{\"file\":\"-\",\"line\":1,\"column\":2,\"change\":\"ncr\",\"from\":\"𠀀\",\"codepoints\":\"U+20000\","
              "\"to\":\"&#x20000;\"}\n"
              "{\"characters\":2,\"encoding\":\"GB2312\",\"changes\":{\"opencc\":0,\"simplified\":1,\"folded\":0,"
              "\"question\":0,\"ncr\":1,\"skip\":0}}\n");
}

// The option is accepted after the subcommand as well as before it. A refusal has null for what
// was written, and no object of totals follows it.
TEST(EncodeReport, JsonNamesTheCharacterRefusedWithItsSuggestions)
{
    const Result result = Quwei({"encode", "--json", "--to", "gb2312"}, "號");
    EXPECT_EQ(result.code, kExitRejected);
    EXPECT_EQ(result.err,
              "{\"file\":\"-\",\"line\":1,\"column\":1,\"change\":\"error\",\"from\":\"號\",\"codepoints\":\"U+865F\","
              "\"to\":null,\"suggestions\":[{\"char\":\"号\",\"quwei\":\"2637\"}]}\n");
}

// Reads `piece` bytes at a time, as a pipe may give them.
class SmallReads {
public:
    // Keeps only a view, so the text must outlive the reader.
    SmallReads(std::string_view text, std::size_t piece) : rest_(text), piece_(piece) {}
    std::ptrdiff_t operator()(char* into, std::size_t capacity)
    {
        // Limited by the room offered, the piece size and what is left. Once the text is used up
        // this is 0, which is what the caller gets as the end of the input.
        const std::size_t n = std::min({capacity, piece_, rest_.size()});
        std::copy_n(rest_.data(), n, into);
        // Moves the view alone; the text stays whole and can be read again by a new SmallReads.
        rest_.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::string_view rest_;
    // Must be above 0: with 0 the first read would already look like the end of the input.
    std::size_t piece_;
};

TEST(EncodePieces, GiveTheSameBytesAndPlacesHoweverTheInputComes)
{
    // Longer than the pieces text is read in, with characters of every length cut at their ends.
    std::string text;
    // Each line mixes characters of one, two, three and four UTF-8 bytes. The growing number
    // changes the length of the lines, so cuts at a fixed distance fall at different places in
    // them.
    for (int line = 0; line < 3000; ++line)
        text += "a¥號𠀀乾燥 " + std::to_string(line) + "\n";
    // The two sets of options take different ways through the conversion: character by character
    // with --simplify, and by phrase with --opencc, where 乾燥 may itself be cut between two reads.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"encode", "--to", "gb2312", "--simplify", "--fold", "--missing=ncr"},
          std::vector<std::string>{"encode", "--to", "gbk", "--opencc", "--fold", "--missing=question"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Result whole = Quwei(args, text);
        EXPECT_EQ(whole.code, kExitFilled);
        // Anchors the reference run, as the comparisons below would also hold if every run were
        // wrong in the same way. 𠀀 is the fourth character of each line, after a, ¥ and 號, and the
        // last of the 3000 lines has number 3000.
        EXPECT_NE(whole.err.find("-:3000:4: 𠀀 U+20000 lost"), std::string::npos);
        // Pieces of 1, 2 and 3 bytes cut inside the four-byte 𠀀, while 4096 holds many lines and
        // cuts only now and then.
        for (const std::size_t piece : std::array<std::size_t, 5>{1, 2, 3, 5, 4096}) {
            SCOPED_TRACE(piece);
            // A new reader for each run, because reading uses it up.
            const Result pieces = Quwei(args, Input(SmallReads(text, piece)));
            EXPECT_EQ(pieces.code, whole.code);
            EXPECT_EQ(pieces.out, whole.out);
            EXPECT_EQ(pieces.err, whole.err);
        }
    }
}

// The line is far longer than the text around any one character, so the column must be carried on
// from piece to piece. With 200000 letters in front, 𠀀 stands in column 200001, and the second
// line starts again from 1. In all 200001 + 1 + 200001 = 400003 characters are read.
TEST(EncodePieces, ALongLineIsPlacedByItsColumns)
{
    const std::string line(200000, 'a');
    const Result result = Quwei({"encode", "--to", "gbk", "--opencc", "--missing=skip"}, line + "𠀀\n" + line + "𠀀");
    EXPECT_EQ(result.out, line + "\n" + line);
    EXPECT_EQ(result.err, "-:1:200001: 𠀀 U+20000 lost, dropped\n-:2:200001: 𠀀 U+20000 lost, dropped\n" +
                              Summary("400003 characters read, written as code page 936 (GBK); 2 lost (2 dropped)"));
}

// ---- -o: the file is written whole or not at all.

class EncodeToFile : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the six X in place, so it needs a string of our own
        // that can be changed.
        std::string pattern = (std::filesystem::temp_directory_path() / "quwei-encode-XXXXXX").string();
        // A fatal check: without a folder the test body is not run, and folder_ is left empty.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // Takes the folder with whatever is in it, so a test need not delete the files it made.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Path(const char* name) const { return (folder_ / name).string(); }
    // Lists everything in the folder, so that a test comparing it with the names it expects also
    // notices a working file left behind.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to be comparable.
        std::ranges::sort(names);
        return names;
    }
    // Reads the bytes untranslated. A file that does not exist gives an empty string just as an
    // empty file does; Files tells the two apart.
    static std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    // Replaces any earlier content, and the temporary stream is closed before the call returns, so
    // the command sees the full text.
    static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    std::filesystem::path folder_;
};

TEST_F(EncodeToFile, WritesTheFileAndNothingToStandardOutput)
{
    Write(Path("in.txt"), "中文");
    const Result result = Quwei({"encode", "--to", "gb2312", Path("in.txt"), "-o", Path("out.txt")});
    EXPECT_EQ(result.code, kExitFilled);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(Read(Path("out.txt")), "\xD6\xD0\xCE\xC4");
    // Only the named output has been added; nothing used on the way to it may remain.
    EXPECT_EQ(Files(), (std::vector<std::string>{"in.txt", "out.txt"}));
}

// 啊 and its newline come from the first file, 碼 from standard input in the middle, and 號 from the
// second file. Places start again for each input, and the byte order mark of b.txt holds column 1,
// which puts 號 in column 2. The mark is counted but not written: 2 + 1 + 2 = 5 characters, while
// the output has three hanzi and a newline.
TEST_F(EncodeToFile, FilesFollowEachOtherEachPlacedByItsName)
{
    Write(Path("a.txt"), "啊\n");
    Write(Path("b.txt"), "\xEF\xBB\xBF號");
    const Result result =
        Quwei({"encode", "--to", "gb2312", "--simplify", Path("a.txt"), "-", Path("b.txt"), "-o", Path("out.txt")}, "碼");
    EXPECT_EQ(result.code, kExitFilled);
    EXPECT_EQ(Read(Path("out.txt")), "\xB0\xA1\n\xC2\xEB\xBA\xC5");
    EXPECT_EQ(result.err, "-:1:1: 碼 U+78BC simplified to 码 U+7801\n" + Path("b.txt") +
                              ":1:2: 號 U+865F simplified to 号 U+53F7\n" +
                              Summary("5 characters read, written as GB 2312; 2 replaced (2 simplified)"));
}

TEST_F(EncodeToFile, AFileReadAheadGivesWhatStandardInputGives)
{
    std::string text;
    // About 450 KB, so that the file cannot be taken in by a single small read.
    for (int line = 0; line < 20000; ++line)
        text += "a¥號𠀀乾燥 " + std::to_string(line) + "\n";
    Write(Path("in.txt"), text);
    // The last set has no policy for missing characters, so it is refused at the ¥ of the first
    // line; a refusal too must be the same from a file as from standard input.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"encode", "--to", "gb2312", "--simplify", "--fold", "--missing=ncr"},
          std::vector<std::string>{"encode", "--to", "gbk", "--opencc", "--missing=question"},
          std::vector<std::string>{"encode", "--to", "gbk"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Result fromStandardInput = Quwei(args, text);
        std::vector<std::string> withFile = args;
        withFile.push_back(Path("in.txt"));
        const Result fromFile = Quwei(withFile);
        EXPECT_EQ(fromFile.code, fromStandardInput.code);
        EXPECT_EQ(fromFile.out, fromStandardInput.out);
        std::string err = fromStandardInput.err;
        // The reports differ only in the name of the input, so each - in front of a colon becomes
        // the path. Moving on by the length of the path continues the search behind the inserted
        // name.
        for (std::size_t at = 0; (at = err.find("-:", at)) != std::string::npos; at += Path("in.txt").size())
            err.replace(at, 1, Path("in.txt"));
        EXPECT_EQ(fromFile.err, err);
    }
}

// Each refusal is tried with no output file and with one already there. In the first round none
// may appear; in the second its content must still be the old one.
TEST_F(EncodeToFile, IsRefusedWholeAndLeavesTheFileAsItWas)
{
    struct Refusal {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        int code;
        std::string err;
    };
    // The 100000 letters in front mean that much good text has been taken in before the fault is
    // met at place 100001. In the last case standard input is read without trouble and only the
    // second input fails, which must undo the whole output all the same.
    const std::vector<Refusal> refusals{
        {"a character the target lacks", {"encode", "--to", "gb2312"}, std::string(100000, 'a') + "號", kExitRejected,
         "quwei: -:1:100001: 號 U+865F: GB 2312 lacks it; GB 2312 has 号 (区位码 2637)\n"},
        {"input that is not UTF-8", {"encode", "--to", "gbk"}, std::string(100000, 'a') + "\xFF", kExitUsage,
         "quwei: standard input is not valid UTF-8 at byte 100001 (counted from 1)\n"},
        {"a file that cannot be read", {"encode", "--to", "gbk", "-", Path("missing.txt")}, "a", kExitUsage,
         "quwei: cannot read " + Path("missing.txt") + ": No such file or directory\n"},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        for (const bool existed : {false, true}) {
            if (existed)
                Write(Path("out.txt"), "before");
            std::vector<std::string> args = refusal.args;
            // Added here and not in the table, so every refusal is sure to write to the same path
            // that is checked below.
            args.insert(args.end(), {"-o", Path("out.txt")});
            const Result result = Quwei(args, refusal.input);
            EXPECT_EQ(result.code, refusal.code);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, refusal.err);
            // An exact listing, so a partly written working file would fail the test as well as a
            // new out.txt.
            EXPECT_EQ(Files(), existed ? std::vector<std::string>{"out.txt"} : std::vector<std::string>{});
            if (existed) {
                EXPECT_EQ(Read(Path("out.txt")), "before");
                // Empties the folder again, since the next refusal starts with the round that
                // expects no file.
                std::filesystem::remove(Path("out.txt"));
            }
        }
    }
}

// The missing folder is not created on the way: the listing of the test's folder stays empty,
// without even an entry named no.
TEST_F(EncodeToFile, AFolderThatDoesNotExistCannotBeWritten)
{
    const std::string out = Path("no/out.txt");
    const Result result = Quwei({"encode", "--to", "gbk", "-o", out}, "a");
    EXPECT_EQ(result.code, kExitUsage);
    EXPECT_EQ(result.err, "quwei: cannot write " + out + ": No such file or directory\n");
    EXPECT_EQ(Files(), std::vector<std::string>{});
}

// ---- The stand-ins of --fold.

// Each stand-in is written for its sign by a Chinese set that lacks the sign: no row is there for
// nothing, and none names a stand-in no set can write.
TEST(StandIns, EachIsWrittenBySomeSetThatLacksItsSign)
{
    for (const encode::StandIn& standIn : encode::kStandIns) {
        const std::string sign = codepage::Utf8(standIn.c);
        SCOPED_TRACE(sign);
        const std::string folded = " folded to " + std::string(standIn.written) + " U+";
        EXPECT_TRUE(std::ranges::any_of(std::vector<std::string>{"gb2312", "gbk", "big5"}, [&](const std::string& target) {
            return Quwei({"encode", "--to", target, "--fold"}, sign).err.find(folded) != std::string::npos;
        }));
    }
}

} // namespace
} // namespace quwei::cli
