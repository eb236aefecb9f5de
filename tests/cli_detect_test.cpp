// SPDX-License-Identifier: MIT
// quwei detect: the encoding of each file, its evidence, and the text decoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "codepage/codepage.h"
#include "repair/codecs.h"
#include "support/param_name.h"
#include "support/run_quwei.h"

namespace quwei::cli {
namespace {

using testing_support::Quwei;
using testing_support::Result;

// Feeds bytes in known encodings to the detect command, mostly through Quwei and once through
// cli::Run itself, and compares the exit code, standard output and standard error. Texts are kept
// as UTF-8 literals; Bytes and Utf16 turn them into the input, so the same literal also serves as
// the text expected back from --decode. Bytes takes the value of each conversion unconditionally,
// so a literal must be one its codec can write. Two tables, DetectCase and PerLineCase, hold the
// bulk of the inputs, and the single tests cover evidence, long input, files, candidates and
// refusals.
std::string Bytes(repair::Codec codec, std::string_view utf8)
{
    repair::Codecs codecs;
    return codecs.Encode(codec, codepage::Utf8ToUtf16(utf8).value()).value();
}

// Splits each 16-bit unit into two bytes in the order asked for, so a character outside the BMP
// comes out as two surrogates, four bytes. No byte order mark is added: the cases that want one
// put it in front themselves.
std::string Utf16(std::string_view utf8, bool bigEndian)
{
    std::string bytes;
    const std::u16string units = codepage::Utf8ToUtf16(utf8).value();
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// This text stays within GB 2312, which the cases expecting that name rely on; one character from
// outside it, such as 镕, changes the answer to GBK.
const std::string kSimplified = "无法打开文件：权限不够。请检查设置后重试，或者联系系统管理员。";
const std::string kTraditional = "無法開啟檔案：權限不足。請檢查設定後重試，或者聯絡系統管理員。";
const std::string kJapanese = "ファイルを開けません：権限がありません。設定を確認してから再試行してください。";
const std::string kKorean = "파일을 열 수 없습니다: 권한이 없습니다. 설정을 확인한 다음 다시 시도하십시오.";

struct DetectCase {
    std::string name;
    std::string bytes;
    std::string encoding;
    // Whether the evidence must report a byte order mark, which is not the same as the input
    // starting with the bytes of one.
    bool bom;
    bool sure = true; // too short to be sure of
};

class Detects : public testing::TestWithParam<DetectCase> {};

TEST_P(Detects, TheEncodingOfTheBytes)
{
    const Result result = Quwei({"--json", "detect"}, GetParam().bytes);
    ASSERT_EQ(result.code, kExitFilled) << result.err;
    // ordered_json keeps the keys as they were printed; plain nlohmann::json would sort them, and
    // the comparison below could no longer check their order.
    const nlohmann::ordered_json object = nlohmann::ordered_json::parse(result.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items())
        keys.push_back(key);
    // Exactly these four keys: the candidates appear only when --candidates asks for them.
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "encoding", "confidence", "evidence"}));
    EXPECT_EQ(object["file"], "-");
    EXPECT_EQ(object["encoding"], GetParam().encoding);
    EXPECT_EQ(object["evidence"]["bom"], GetParam().bom);
    EXPECT_EQ(object["evidence"]["invalid"], 0);
    // Very short inputs must still get the right name, but their confidence is left unchecked.
    if (GetParam().sure) {
        EXPECT_GT(object["confidence"].get<double>(), 0.5);
    }
}

// The GB cases expect the smallest set that holds the text: GB2312 for the plain sentence, GBK
// once 镕 is in it, GB18030 once 𠀀 is. Plain ASCII is reported as UTF-8. The three bytes EF BB BF
// count as a mark only when UTF-8 follows, so in front of Big5 text they give Big5 with bom false.
INSTANTIATE_TEST_SUITE_P(
    Encodings, Detects,
    testing::ValuesIn(std::vector<DetectCase>{
        {"Utf8", kSimplified, "UTF-8", false},
        {"Utf8WithBom", "\xEF\xBB\xBF" + kTraditional, "UTF-8", true},
        {"Utf16LeWithBom", "\xFF\xFE" + Utf16(kSimplified, false), "UTF-16LE", true},
        {"Utf16BeWithBom", "\xFE\xFF" + Utf16(kSimplified, true), "UTF-16BE", true},
        {"Utf16Le", Utf16(kSimplified, false), "UTF-16LE", false},
        {"Utf16Be", Utf16(kTraditional, true), "UTF-16BE", false},
        {"Gb2312", Bytes(repair::Codec::Gbk, kSimplified), "GB2312", false},
        {"GbkForACharacterGb2312Lacks", Bytes(repair::Codec::Gbk, "朱镕基说：" + kSimplified), "GBK", false},
        {"Gb18030ForACharacterGbkLacks", Bytes(repair::Codec::Gb18030, "𠀀字，" + kSimplified), "GB18030", false},
        {"Big5", Bytes(repair::Codec::Big5, kTraditional), "Big5", false},
        {"ShortBig5", Bytes(repair::Codec::Big5, "中華民國"), "Big5", false, false},
        {"ShortGb2312", Bytes(repair::Codec::Gbk, "中文"), "GB2312", false, false},
        {"ShortGb2312OfCommonHanzi", Bytes(repair::Codec::Gbk, "回家"), "GB2312", false},
        {"ShiftJis", Bytes(repair::Codec::ShiftJis, kJapanese), "Shift_JIS", false},
        {"EucKr", Bytes(repair::Codec::EucKr, kKorean), "EUC-KR", false},
        {"ShortEucKr", Bytes(repair::Codec::EucKr, "설정"), "EUC-KR", false, false},
        {"Utf8BomBeforeOtherBytesIsNoBom", "\xEF\xBB\xBF" + Bytes(repair::Codec::Big5, kTraditional), "Big5", false},
        {"Ascii", "plain text\n", "UTF-8", false},
    }),
    testing_support::ByName{});

// Each character falls in one region: 中文 in level 1, 饕餮 in level 2, the comma ， among the symbols,
// and the space, a and b in ASCII.
TEST(DetectEvidence, NamesTheRegionsAndTheShareOfLevelOne)
{
    const Result result = Quwei({"--json", "detect"}, Bytes(repair::Codec::Gbk, "中文，饕餮 ab"));
    const nlohmann::json evidence = nlohmann::json::parse(result.out)["evidence"];
    EXPECT_EQ(evidence["regions"],
              (nlohmann::json{{"ascii", 3}, {"gb2312-level1", 2}, {"gb2312-level2", 2}, {"gb2312-symbols", 1}}));
    // The share is taken among the hanzi alone: 2 of level 1 out of 2 + 2. Counting the symbol as
    // well would give 2 / 5 = 0.4.
    EXPECT_DOUBLE_EQ(evidence["level1_share"].get<double>(), 0.5);
    // The readings go by the widest GB encoding, even where the encoding field of a result names a
    // narrower one such as GB2312.
    EXPECT_EQ(evidence["readings"][0]["encoding"], "GB18030");
}

// The text goes to standard output and the judgement to standard error, so the output can be piped
// on unchanged. The argument - names standard input, as giving no file does.
TEST(DetectDecode, WritesTheTextAsUtf8)
{
    const Result result = Quwei({"detect", "--decode", "-"}, Bytes(repair::Codec::Big5, kTraditional + "\n"));
    EXPECT_EQ(result.code, kExitFilled);
    EXPECT_EQ(result.out, kTraditional + "\n");
    EXPECT_TRUE(result.err.starts_with("quwei: standard input: code page 950 (Big5), confidence ")) << result.err;
}

TEST(DetectDecode, DropsTheByteOrderMark)
{
    const Result result = Quwei({"detect", "--decode"}, "\xFF\xFE" + Utf16(kSimplified, false));
    EXPECT_EQ(result.code, kExitFilled);
    EXPECT_EQ(result.out, kSimplified);
    EXPECT_EQ(result.err, "quwei: standard input: UTF-16LE with BOM, confidence 1.00\n");
}

TEST(DetectDecode, WritesNothingForBytesNoEncodingReadsCleanly)
{
    // 0x81 cannot start a character in UTF-8; in GBK it opens a two-byte one, but a newline cannot
    // be its second byte and the last 0x81 has none. Three bytes are also an odd number, which
    // UTF-16 cannot divide into units.
    const Result result = Quwei({"detect", "--decode"}, "\x81\n\x81");
    EXPECT_EQ(result.code, kExitUsage);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("quwei: standard input reads cleanly in no encoding: as ")) << result.err;
}

// A few MiB of GB 2312 text: long enough to be judged before its end.
std::string LongText()
{
    // The size is counted in UTF-8. A line is 31 three-byte characters and a newline, 94 bytes,
    // but only 63 in GBK, so 4 MiB here becomes about 2.7 MiB of input, still well over the 1 MiB
    // the reading test expects as a minimum.
    std::string text;
    while (text.size() < (4u << 20))
        text += kSimplified + "\n";
    return text;
}

TEST(DetectLongInput, ReadsOnlyUntilTheEncodingIsSettled)
{
    const std::string bytes = Bytes(repair::Codec::Gbk, LongText());
    codepage::TextReader reader(bytes);
    std::size_t read = 0;
    // Passes the reads through and adds up what was handed over, which shows how far into the
    // input the command went.
    const Input counted = [&](char* into, std::size_t capacity) {
        const std::ptrdiff_t got = reader(into, capacity);
        read += static_cast<std::size_t>(got);
        return got;
    };
    const char* const argv[] = {"quwei", "detect"};
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(cli::Run(2, argv, counted, out, err), kExitFilled) << err.str();
    EXPECT_TRUE(out.str().starts_with("-: GB 2312, confidence 0.99; 0 invalid sequences")) << out.str();
    // Both bounds matter: at least 1 MiB must be read before the judgement is taken as settled,
    // and the rest must be left unread.
    EXPECT_GE(read, 1u << 20);
    EXPECT_LT(read, bytes.size());
}

TEST(DetectLongInput, DecodesAllOfItOrNothing)
{
    const std::string text = LongText();
    const std::string bytes = Bytes(repair::Codec::Gbk, text);
    const Result decoded = Quwei({"detect", "--decode"}, bytes);
    EXPECT_EQ(decoded.code, kExitFilled) << decoded.err;
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print megabytes of text on a
    // difference.
    EXPECT_TRUE(decoded.out == text) << "the decoded text differs";
    // Bytes no encoding reads, after the part that would have settled it.
    const Result refused = Quwei({"detect", "--decode"}, bytes + "\x81");
    EXPECT_EQ(refused.code, kExitUsage);
    EXPECT_EQ(refused.out, "");
}

TEST(DetectDecode, SaysSoWhenStandardInputCannotBeKept)
{
    const char* const before = std::getenv("TMPDIR");
    // Copied before the variable is changed, since setenv may invalidate the pointer getenv
    // returned. Afterwards before only tells whether TMPDIR was set at all.
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", "/nonexistent-quwei-folder", 1);
    const Result result = Quwei({"detect", "--decode"}, Bytes(repair::Codec::Big5, kTraditional));
    // Restored ahead of the checks so that later tests see the old environment; a variable that
    // was unset is removed again, not left empty.
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(result.code, kExitFailure);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "quwei: cannot keep standard input to decode it: No such file or directory\n");
}

TEST(DetectFiles, OneLineEachAndAMissingFileNamed)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("quwei-detect-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const std::string big5 = (folder / "big5.txt").string();
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the command opens it.
    std::ofstream(big5, std::ios::binary) << Bytes(repair::Codec::Big5, kTraditional);
    const std::string missing = (folder / "missing.txt").string();
    const Result result = Quwei({"detect", big5, missing});
    std::filesystem::remove_all(folder);
    // One unreadable file decides the exit code of the run, yet the file before it still gets its
    // line.
    EXPECT_EQ(result.code, kExitUsage);
    EXPECT_TRUE(result.out.starts_with(big5 + ": code page 950 (Big5), confidence ")) << result.out;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1);
    EXPECT_EQ(result.err, "quwei: cannot read " + missing + ": No such file or directory\n");
}


// 回家 is the four bytes BB D8 BC D2 in GBK, which also read as 隙模 in Big5 and as 쀼소 in EUC-KR.
TEST(DetectCandidates, NamesTheRunnersUpWithTheirShareOfTheConfidenceAndTheirText)
{
    const std::string bytes = Bytes(repair::Codec::Gbk, "回家");
    const Result plain = Quwei({"detect", "--candidates"}, bytes);
    EXPECT_EQ(plain.code, kExitFilled) << plain.err;
    EXPECT_NE(plain.out.find("\n  code page 950 (Big5), confidence 0."), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find(": 隙模\n"), std::string::npos) << plain.out;

    const nlohmann::json object = nlohmann::json::parse(Quwei({"--json", "detect", "--candidates"}, bytes).out);
    // Starts from the confidence of the chosen reading; with those of the runners-up it must make
    // 1, up to rounding.
    double sum = object["confidence"].get<double>();
    std::vector<std::string> encodings;
    for (const nlohmann::json& candidate : object["candidates"]) {
        encodings.push_back(candidate["encoding"]);
        sum += candidate["confidence"].get<double>();
        if (candidate["encoding"] == "EUC-KR") {
            EXPECT_EQ(candidate["preview"], "쀼소");
        }
    }
    // Looks for GB18030, the name the GB reading goes by in the list, though the encoding reported
    // for these bytes is GB2312.
    EXPECT_EQ(std::ranges::count(encodings, "GB18030"), 0) << "the reading chosen is no candidate";
    EXPECT_EQ(encodings.size(), 6u);
    EXPECT_NEAR(sum, 1.0, 1e-9);
}

struct PerLineCase {
    std::string name;
    std::string bytes;
    int code;
    std::string out;
    std::string err; // the start of it
};

class DecodesPerLine : public testing::TestWithParam<PerLineCase> {};

// The output must match in full, but the error text only at its start, as the confidence that
// follows is not fixed. An empty err would match anything, so each case gives one.
TEST_P(DecodesPerLine, KeepsUtf8AndReadsTheRestInOneEncoding)
{
    const Result result = Quwei({"detect", "--decode", "--per-line"}, GetParam().bytes);
    EXPECT_EQ(result.code, GetParam().code);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_TRUE(result.err.starts_with(GetParam().err)) << result.err;
}

const std::string kMixed = kSimplified + "\n" + Bytes(repair::Codec::Gbk, kSimplified + "\n") + "ascii\n" +
                           Bytes(repair::Codec::Gbk, "朱镕基\n") + kSimplified;

// Refused input leaves standard output empty even when some of its lines are good UTF-8, as in the
// last case. Line numbers are joined into a range when they follow each other: 1-3, but 2, 4.
INSTANTIATE_TEST_SUITE_P(
    Files, DecodesPerLine,
    testing::ValuesIn(std::vector<PerLineCase>{
        {"Utf8AndGbk", kMixed, kExitFilled, kSimplified + "\n" + kSimplified + "\nascii\n朱镕基\n" + kSimplified,
         "quwei: standard input: lines 2, 4 from code page 936 (GBK), confidence "},
        {"Utf8AndBig5", Bytes(repair::Codec::Big5, kTraditional + "\n") + kTraditional + "\n", kExitFilled,
         kTraditional + "\n" + kTraditional + "\n", "quwei: standard input: line 1 from code page 950 (Big5), confidence "},
        {"Utf8Alone", kSimplified + "\n", kExitFilled, kSimplified + "\n", "quwei: standard input: every line UTF-8\n"},
        // 模 in GBK is also ģ in UTF-8: too short to tell, it goes with the file's other lines.
        {"ShortLineTakesTheFilesJudgement", Bytes(repair::Codec::Gbk, kSimplified + "\n模\n" + kSimplified),
         kExitFilled, kSimplified + "\n模\n" + kSimplified, "quwei: standard input: lines 1-3 from GB 2312, confidence "},
        // Per line, UTF-16 is not considered: its byte order mark is two bytes no other encoding reads.
        {"ByteOrderMarkOfAnEncodingNotConsidered", "\xFF\xFE" + Bytes(repair::Codec::Gbk, kSimplified), kExitUsage, "",
         "quwei: standard input: the lines that are not UTF-8 read cleanly in no encoding: as "},
        {"LinesOfNoEncoding", kSimplified + "\n\x81\n", kExitUsage, "",
         "quwei: standard input: the lines that are not UTF-8 read cleanly in no encoding: as "},
    }),
    testing_support::ByName{});

TEST(DetectPerLine, GivesEachLineAsJson)
{
    const Result result = Quwei({"--json", "detect", "--decode", "--per-line"}, kMixed);
    EXPECT_EQ(result.code, kExitFilled);
    // The report is on standard error, since standard output carries the decoded text.
    const nlohmann::json object = nlohmann::json::parse(result.err);
    EXPECT_EQ(object["file"], "-");
    EXPECT_EQ(object["encoding"], "GBK");
    EXPECT_EQ(object["lines"], nlohmann::json::parse(R"([{"line":1,"encoding":"UTF-8","judged":"line"},
        {"line":2,"encoding":"GBK","judged":"line"},{"line":4,"encoding":"GBK","judged":"line"},
        {"line":5,"encoding":"UTF-8","judged":"line"}])"));
}

TEST(DetectPerLine, NeedsDecode)
{
    const Result result = Quwei({"detect", "--per-line"}, kSimplified);
    EXPECT_EQ(result.code, kExitUsage);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "quwei: --per-line needs --decode\n");
}

} // namespace
} // namespace quwei::cli
