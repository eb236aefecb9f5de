// SPDX-License-Identifier: MIT
// Garbled lines: each chain of one and two wrong decodings undone, and lines left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codepage/codepage.h"
#include "codepage/converter.h"
#include "codepage/utf8.h"
#include "repair/repair.h"
#include "repair/scorer.h"
#include "repair/text_model.h"
#include "support/param_name.h"

namespace quwei::repair {
namespace {

std::u16string U16(std::string_view utf8) { return codepage::Utf8ToUtf16(utf8).value(); }

// The text garbled by the chain, strictly; nothing when a step cannot be taken.
std::optional<std::u16string> Garble(Codecs& codecs, std::u16string text, const std::vector<Step>& chain)
{
    for (const Step& step : chain) {
        const std::optional<std::string> bytes = codecs.Encode(step.bytes, text);
        if (!bytes)
            return std::nullopt;
        std::optional<std::u16string> read = codecs.Decode(step.readAs, *bytes);
        if (!read)
            return std::nullopt;
        text = std::move(*read);
    }
    return text;
}

struct Example {
    std::string name;
    std::string garbled;
    std::string text;
    std::vector<Step> chain;
};

class Examples : public testing::TestWithParam<Example> {};

TEST_P(Examples, RepairExactly)
{
    Repairer repairer;
    const LineRepair repair = repairer.Repair(U16(GetParam().garbled));
    EXPECT_EQ(codepage::Utf16ToUtf8(repair.chosen.text), GetParam().text);
    EXPECT_EQ(ChainName(repair.chosen.chain), ChainName(GetParam().chain));
    EXPECT_TRUE(repair.changed);
}

INSTANTIATE_TEST_SUITE_P(
    TheCommonLooks, Examples,
    testing::ValuesIn(std::vector<Example>{
        {"Utf8ReadAsGbk", "浣犲ソ", "你好", {{Codec::Utf8, Codec::Gbk}}},
        {"GbkReadAsLatin1", "ÄãºÃ", "你好", {{Codec::Gbk, Codec::Latin1}}},
        {"GbkReadAsBig5", "笢恅", "中文", {{Codec::Gbk, Codec::Big5}}},
        {"Utf8ReadAsLatin1", "ä½\u00A0å¥½ï¼\u008Cä¸\u0096ç\u0095\u008C", "你好，世界", {{Codec::Utf8, Codec::Latin1}}},
        {"Utf8ReadAsWindows1252", "ä½\u00A0å¥½ï¼Œä¸–ç•Œ", "你好，世界", {{Codec::Utf8, Codec::Windows1252}}},
        {"Big5ReadAsGbk", "い地チ瓣", "中華民國", {{Codec::Big5, Codec::Gbk}}},
        {"GbkReadAsLatin1ThenUtf8ReadAsGbk", "脛茫潞脙", "你好", {{Codec::Gbk, Codec::Latin1}, {Codec::Utf8, Codec::Gbk}}},
        // Archive names as zip tools on Linux show them, read by Python's codecs.
        {"GbkReadAsCp866", "╙ъ╓╨", "雨中", {{Codec::Gbk, Codec::Cp866}}},
        {"GbkReadAsCp437", "╘┬┴┴╙δ┴∙▒π╩┐.txt", "月亮与六便士.txt", {{Codec::Gbk, Codec::Cp437}}},
        {"GbkReadAsCp437WithTheMicroSignForE6", "▓╗┤µ╘┌.pdf", "不存在.pdf", {{Codec::Gbk, Codec::Cp437}}},
        {"GbkReadAsCp850", "▓╗┤µÈ┌.pdf", "不存在.pdf", {{Codec::Gbk, Codec::Cp850}}},
        {"GbkReadAsWindows1250", "ÔÂÁÁÓëÁů±ăĘż.txt", "月亮与六便士.txt", {{Codec::Gbk, Codec::Windows1250}}},
        {"GbkReadAsWindows1251", "ФВББУлБщ±гКї.txt", "月亮与六便士.txt", {{Codec::Gbk, Codec::Windows1251}}},
        // Readings whose only signs are hanzi no count holds, half-width punctuation, Cyrillic
        // letters beyond Russian's and ASCII letters amid Cyrillic ones.
        {"GbkReadAsBig5IntoCommonHanziNoOneWrites", "醴梓醴翹 %s", "目标目录 %s", {{Codec::Gbk, Codec::Big5}}},
        {"Big5ReadAsShiftJisIntoHalfWidthPunctuation", "Shell｡G", "Shell：", {{Codec::Big5, Codec::ShiftJis}}},
        {"GbkReadAsWindows1251IntoUkrainianLetters", "deluser °ж±ѕ %s", "deluser 版本 %s",
         {{Codec::Gbk, Codec::Windows1251}}},
        {"Utf8ReadAsWindows1251", "зґўеј•(_I)", "索引(_I)", {{Codec::Utf8, Codec::Windows1251}}},
        {"Big5ReadAsCp866IntoMixedAlphabets", "еk Ctrl", "右 Ctrl", {{Codec::Big5, Codec::Cp866}}},
    }),
    testing_support::ByName{});

struct Sentence {
    std::string name;
    std::string text;
};

// Lines of six characters and more, as the translations of programs have them.
const std::vector<Sentence> kSentences{
    {"Simplified", "无法打开文件：权限不够"},
    {"SimplifiedWithEnglish", "正在下载 %s 的更新，请稍候……"},
    {"Traditional", "無法開啟檔案：權限不足"},
    {"TraditionalWithEnglish", "請輸入 URL 或檔案名稱"},
};

struct ChainCase {
    std::string name;
    std::vector<Step> chain;
};

std::string NameOf(const std::vector<Step>& chain)
{
    std::string name;
    for (const Step& step : chain)
        name += std::string(name.empty() ? "" : "Then") + codepage::NameOf(step.bytes) + "As" + codepage::NameOf(step.readAs);
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name;
}

// Codecs reads UTF-8 without ICU's converter, and GBK, GB 18030, Big5, Shift_JIS and EUC-KR from
// what ICU read each byte and pair as alone: each must read as the converter does, clean or not.
// Every sequence of two bytes, each with a third after it, UTF-8 at the edges of what it allows,
// and GB 18030's four bytes beside pairs and the lone euro.
TEST(Codecs, ReadAsTheConverterDoes)
{
    std::vector<std::string> sequences{"", std::string("a\0b", 3), "\xE4\xB8\xAD", "\xE4\xB8", "\xF0\x9F\x98\x80",
                                       "\xF4\x8F\xBF\xBF", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xE0\x80\x80",
                                       "\xE0\xA0\x80", "\xED\x9F\xBF", "\xED\xA0\x80", "\xED\xA0\xBD\xED\xB8\x80",
                                       "\xEF\xBF\xBF", "\xF0\x8F\xBF\xBF", "\xF0\x90\x80\x80", "\xC2\x80\x80",
                                       "\x81\x30\x81\x30", "\x81\x30\x81", "\x84\x31\xA4\x39", "\x90\x30\x81\x30",
                                       "\xE3\x32\x9A\x35", "\xB0\xA1\x81\x30\x81\x30\xB0\xA1", "\x81\x30\xB0\xA1",
                                       "\x80\xB0\xA1\x80", "\xFE\x51\xA6\xD9"};
    for (int first = 0; first < 0x100; ++first) {
        for (int second = 0; second < 0x100; ++second) {
            const std::string pair{static_cast<char>(first), static_cast<char>(second)};
            sequences.push_back(pair);
            if (first >= 0x80)
                sequences.insert(sequences.end(), {pair + "A", pair + "\xA1"});
        }
    }
    Codecs codecs;
    for (const Codec codec : {Codec::Utf8, Codec::Gbk, Codec::Gb18030, Codec::Big5, Codec::ShiftJis, Codec::EucKr}) {
        SCOPED_TRACE(codepage::NameOf(codec));
        codepage::Converter converter(codec);
        for (const std::string& bytes : sequences) {
            const codepage::Converter::Decoding decoding = converter.Decode(bytes);
            const std::optional<std::u16string> read = codecs.Decode(codec, bytes);
            ASSERT_EQ(read.has_value(), decoding.kind == codepage::Converter::Decoding::Kind::Text)
                << testing::PrintToString(bytes);
            if (read) {
                ASSERT_EQ(*read, decoding.text) << testing::PrintToString(bytes);
            }
        }
    }
}

// Codecs writes UTF-8 with ICU's string function rather than its converter: every character of
// the BMP, lone surrogates too, must come out as the converter writes it, alone and forty to a
// text, and each text with a character beyond the BMP after it.
TEST(Codecs, WriteUtf8AsTheConverterDoes)
{
    Codecs codecs;
    codepage::Converter converter(Codec::Utf8);
    std::u16string written;
    for (char32_t c = 0; c < 0x10000; ++c) {
        const std::u16string one(1, static_cast<char16_t>(c));
        const std::optional<std::string> alone = converter.Encode(one);
        ASSERT_EQ(codecs.Encode(Codec::Utf8, one), alone) << static_cast<std::uint32_t>(c);
        if (alone)
            written += one;
    }
    for (std::size_t at = 0; at < written.size(); at += 40) {
        const std::u16string text = written.substr(at, 40);
        ASSERT_EQ(codecs.Encode(Codec::Utf8, text), converter.Encode(text)) << at;
        ASSERT_EQ(codecs.Encode(Codec::Utf8, text + u"\U00020000"), converter.Encode(text + u"\U00020000")) << at;
    }
}

bool GarblesASentence(Codecs& codecs, const std::vector<Step>& chain)
{
    return std::ranges::any_of(kSentences, [&](const Sentence& sentence) {
        const std::u16string text = U16(sentence.text);
        const std::optional<std::u16string> garbled = Garble(codecs, text, chain);
        return garbled && *garbled != text;
    });
}

// Every chain of one step from an encoding Chinese text is written in, and the two-step chains
// people meet: a garbled text saved as UTF-8 or GBK and read wrongly again; those that can
// garble one of the sentences.
std::vector<ChainCase> Chains()
{
    Codecs codecs;
    const std::vector<Codec> textCodecs{Codec::Utf8, Codec::Gbk, Codec::Big5};
    std::vector<std::vector<Step>> oneStep;
    for (const Codec bytes : textCodecs) {
        for (const Codec readAs : kCodecs) {
            if (bytes != readAs && !(bytes == Codec::Gbk && readAs == Codec::Gb18030))
                oneStep.push_back({{bytes, readAs}});
        }
    }
    std::vector<std::vector<Step>> all = oneStep;
    for (const auto& first : oneStep) {
        for (const Step second : {Step{Codec::Utf8, Codec::Gbk}, Step{Codec::Utf8, Codec::Latin1},
                                  Step{Codec::Gbk, Codec::Big5}, Step{Codec::Utf8, Codec::Windows1252}}) {
            if (second.bytes != first.front().readAs || second.readAs != first.front().bytes)
                all.push_back({first.front(), second});
        }
    }
    std::vector<ChainCase> chains;
    for (const auto& chain : all) {
        if (GarblesASentence(codecs, chain))
            chains.push_back({NameOf(chain), chain});
    }
    return chains;
}

class EveryChain : public testing::TestWithParam<ChainCase> {};

TEST_P(EveryChain, IsUndoneExactlyWhereItCanGarbleTheLine)
{
    Codecs codecs;
    Repairer repairer;
    for (const Sentence& sentence : kSentences) {
        SCOPED_TRACE(sentence.name);
        const std::u16string text = U16(sentence.text);
        const std::optional<std::u16string> garbled = Garble(codecs, text, GetParam().chain);
        // A garbling into text without a sign of one (some of UTF-8 read as code page 866, then GBK
        // read as Big5) reads as right text, and rightly stays as it is.
        if (!garbled || *garbled == text || ScoreOf(*garbled).Total() == 0)
            continue;
        const LineRepair repair = repairer.Repair(*garbled);
        EXPECT_EQ(codepage::Utf16ToUtf8(repair.chosen.text), sentence.text) << codepage::Utf16ToUtf8(*garbled);
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, EveryChain, testing::ValuesIn(Chains()), testing_support::ByName{});

class CleanLines : public testing::TestWithParam<Sentence> {};

TEST_P(CleanLines, AreLeftAsTheyAre)
{
    Repairer repairer;
    const LineRepair repair = repairer.Repair(U16(GetParam().text));
    EXPECT_EQ(codepage::Utf16ToUtf8(repair.chosen.text), GetParam().text);
    EXPECT_TRUE(repair.chosen.chain.empty()) << ChainName(repair.chosen.chain);
    EXPECT_FALSE(repair.changed);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CleanLines,
    testing::ValuesIn([] {
        std::vector<Sentence> lines = kSentences;
        lines.insert(lines.end(), {
                                      {"English", "Cannot open the file: permission denied"},
                                      {"French", "Impossible d'ouvrir le fichier : accès refusé"},
                                      {"Mixed", "按 Ctrl+C 复制，或按 Esc 退出"},
                                      {"LevelTwoHanzi", "饕餮盛宴，觥筹交错"},
                                      // Names of rare hanzi, which wrong readings of their bytes
                                      // make into common ones that read as no text.
                                      {"RareHanziOfAName", "托尔瑙州"},
                                      {"RareHanziOfAWord", "鞑靼语"},
                                      {"JapaneseKanji", "繰り返し %s 回目"},
                                      {"Empty", ""},
                                      {"Punctuation", "“引号”、《书名》——破折号"},
                                  });
        return lines;
    }()),
    testing_support::ByName{});


// Lines as the real decoders garbled them, going on past what they could not read (made with
// node's TextDecoder, java, python3 with errors='replace' and uconv with substitution).
struct LossyExample {
    std::string name;
    std::string garbled;
    std::string text;
    Codec readAs;
    std::vector<std::size_t> rebuiltColumns;
};

class LossyExamples : public testing::TestWithParam<LossyExample> {};

TEST_P(LossyExamples, AreRebuiltWithTheCharactersNamed)
{
    Repairer repairer;
    const LineRepair repair = repairer.Repair(U16(GetParam().garbled));
    EXPECT_EQ(codepage::Utf16ToUtf8(repair.chosen.text), GetParam().text);
    EXPECT_EQ(ChainName(repair.chosen.chain), ChainName({{Codec::Utf8, GetParam().readAs}}));
    std::vector<std::size_t> columns;
    for (const RebuiltCharacter& rebuilt : repair.rebuilt)
        columns.push_back(rebuilt.column);
    EXPECT_EQ(columns, GetParam().rebuiltColumns);
    EXPECT_TRUE(repair.lost.empty());
}

// Leaving the alternatives out leaves the rest of the repair as it is.
TEST_P(LossyExamples, AreRebuiltAlikeWithoutAlternatives)
{
    Repairer given;
    Repairer left(Guess::Rebuild, Alternatives::Left);
    const LineRepair withThem = given.Repair(U16(GetParam().garbled));
    const LineRepair without = left.Repair(U16(GetParam().garbled));
    EXPECT_EQ(without.chosen.text, withThem.chosen.text);
    ASSERT_EQ(without.rebuilt.size(), withThem.rebuilt.size());
    for (std::size_t i = 0; i < without.rebuilt.size(); ++i) {
        EXPECT_EQ(without.rebuilt[i].column, withThem.rebuilt[i].column);
        EXPECT_EQ(without.rebuilt[i].c, withThem.rebuilt[i].c);
        EXPECT_TRUE(without.rebuilt[i].alternatives.empty());
    }
    EXPECT_FALSE(
        std::ranges::all_of(withThem.rebuilt, [](const RebuiltCharacter& one) { return one.alternatives.empty(); }));
}

const std::vector<LossyExample>& LossyExampleLines()
{
    static const std::vector<LossyExample> lines{
        {"PythonGbk", "涓\uFFFD鏂囦贡鐮\uFFFD", "中文乱码", Codec::Gbk, {1, 4}},
        {"PythonGbkSentence", "鏃犳硶鎵撳紑鏂囦欢锛氭潈闄愪笉澶熴\uFFFD\uFFFD", "无法打开文件：权限不够。", Codec::Gbk, {12}},
        {"NodeGbkLeadBeforeABlank", "鏃犳硶鎵撳紑鏂囦欢 %s 銆\uFFFD", "无法打开文件 %s 。", Codec::Gbk, {11}},
        {"JavaGbk", "姝ｅ湪涓嬭浇杞\uE219欢鍖\uFFFD %s", "正在下载软件包 %s", Codec::Gbk, {7}},
        {"IcuGbk", "瀵嗙爜宸茬粡杩囨湡锛岃\uE1EC閲嶆柊杈撳叆銆\uFFFD", "密码已经过期，请重新输入。", Codec::Gbk, {13}},
        {"NodeShiftJis", "譁\uFFFDｻｶ荳榊ｭ伜惠", "文件不存在", Codec::ShiftJis, {1, 2}},
        // Read as Node's windows-932 too, which is searched first and cheaper at some characters:
        // Java's reading falls behind it and comes out the cheaper.
        {"JavaShiftJisBehindAtFirst",
         "\u9a65\u80b4\u7720\u970e\u7058\uFFFD\uff65\u8b41\uff70\u9027\uFFFD\u87c7\uFFFD\u9050\uFFFD\uff7c\uFFFD",
         "重新输入新的密码：", Codec::ShiftJis, {4, 6, 7, 8, 9}},
        // ICU leaves U+001A for a lone byte of Shift_JIS or EUC-KR that it cannot read.
        {"IcuShiftJis", "\u8b4c\x1a\u8c55\u5893\u9060\u8811\x1a\u8b41\ufffd\uff7b\uff76", "无法打开文件",
         Codec::ShiftJis, {1, 4, 5, 6}},
        {"IcuEucKr", "\x1a\u0097\x1a\uf98a\u0095\x1a\u0089\u0093\uf979\u0080\x1a\u0096\u0087\u9913\x1a",
         "无法打开文件", Codec::EucKr, {1, 3, 5, 6}},
        // Each character lost a byte, so that each run of marks reaches the next: the line is
        // rebuilt whole.
        {"NodeBig5", "\uFFFD瑟\uE847蝟餌\uFFFD隞\uE6A5\uFFFD", "刷新系统仓库", Codec::Big5, {1, 4, 6}},
        {"NodeBig5BesideAscii", "CORE (Core \uFFFD\uF2E8辣)", "CORE (Core 文件)", Codec::Big5, {12}},
        // Traditional words with the counts of the simplified ones they are written from: 后 stands
        // for 後 and 后, 发 for 發 and 髮, and the word says which.
        {"NodeBig5AfterAWordOfItsOwnForm", "銋\uF55D\uFFFD", "之後", Codec::Big5, {2}},
        {"NodeBig5BeforeAWordOfItsOwnForm", "\uFFFD剝垣敺\uF38A\uE7B1", "頭髮很長", Codec::Big5, {1}},
        // Two marks that hold a full stop hold hundreds of thousands of readings, of which the
        // likeliest characters are weighed: 。 rather than a character of the lowest leads.
        {"NodeBig5FullStopAfterAHanzi", "\uFFFD\uEEA0垢瑼\uE743\uFFFD摮\uE9B6\uEBED\uFFFD\uFFFD", "遠端檔案存在。",
         Codec::Big5, {1, 4, 7}},
        {"NodeBig5FullStopAfterAscii", "\uFFFD喲\u0080\uEF3D策 shell\uFFFD\uFFFD", "傳送給 shell。", Codec::Big5, {1, 10}},
        // Where characters lost two bytes, thousands of readings end at a place, and the line as
        // it was ranked past the sixteen best: 都了羅斯 and 隱含借用 were kept there, not these.
        {"NodeBig5WideBeamWhereReadingsAreMany", "\uFFFD賭\uFFFD蝢\uF1B0\uE846", "白俄羅斯", Codec::Big5, {1, 2}},
        {"NodeBig5WideBeamKeepsTheWordOfTwoLostHanzi", "\uFFFD勗\uE494\uFFFD\uEE03\uE705", "隱含啟用", Codec::Big5,
         {1, 3}},
        // Across words the parts of speech weigh what follows: 的 after a verb, where 组 alone was
        // likelier.
        {"NodeBig5ParticleBetweenWords", "\u929D\uF698\uE70C\uFFFD\uEF3D\uFFFD\uFFFD\u8129\u746A", "不支持的曲线",
         Codec::Big5, {3, 4, 5}},
        // Where every character lost two bytes, four of the best readings so far go on, each with
        // its likeliest thousand characters, rather than the best alone with all of its own: 因有
        // read first, 无法 stood among the next.
        {"NodeBig5BeamGoesOnFromFourReadings", "\uFFFD\uEE9F\uFFFD霈輸\uE8E2敶\uE609﹝ '%s'", "无法访问归档 '%s'",
         Codec::Big5, {1, 2}},
        // Runs of marks a character apart, each weighed beside the other: 一一 and 盀 are as
        // likely alone, 一个 and 目录 together.
        {"PythonGbkNeighbouringRuns", "涓嶆槸涓\uFFFD涓\uFFFD鐩\uFFFD褰\uFFFD", "不是一个目录", Codec::Gbk, {3, 4, 5, 6}},
        {"PythonGbkMarksSideBySide", "楂樺姞绱㈣\uFFFD歌\uFFFD\uFFFD瑷\uFFFD", "高加索诸语言", Codec::Gbk, {4, 5, 6}},
        // The model weighs a hanzi by the three before it: 诸许多 and 许许多 end alike in two
        // hanzi, not in what the last 多 is weighed by.
        {"PythonGbkThreeHanziOfContext", "璇疯\uFFFD歌\uFFFD稿\uFFFD氬\uFFFD\uFFFD %s", "请许许多多 %s", Codec::Gbk,
         {2, 3, 4, 5}},
        // 行 and 而 that no context tells apart are told apart by how common each is alone, finer
        // than the model's quarter bits.
        {"PythonGbkHanziAloneFinerThanQuarterBits", "鐨勮〃鏍艰\uFFFD屾弿杩\uFFFD", "的表格行描述", Codec::Gbk, {4, 6}},
        // jieba's words are counted in both forms, so that 路径 and 路徑 cost alike: the signs tell
        // them apart, 徑 in the form of the rebuilt 複.
        {"PythonGbkFormTellsWhatTheModelWeighsAlike", "閲嶈\uFFFD囩殑璺\uFFFD寰\uFFFD %s", "重複的路徑 %s", Codec::Gbk,
         {2, 4, 5}},
        // A closing sign is weighed by the sign that opened it, however many characters back:
        // “--help and ‘--help end alike in their last characters, not in the sign left open.
        // ASCII in messages stands for a name, which a conjunction or a preposition stands beside
        // more often than the likelier 不 or 中 alone.
        {"NodeGbkConjunctionBetweenNames", "%s 涓\uFFFD %s 涓哄悓涓€鏂囦欢", "%s 与 %s 为同一文件", Codec::Gbk, {4}},
        {"NodeGbkPrepositionBeforeAName", "鏃犳硶涓\uFFFD %s 鍒涘缓鍩烘湰鐩\uE1BC綍", "无法为 %s 创建基本目录", Codec::Gbk, {3}},
        {"NodeGbkQuotationClosesTheSignOpened", "璇蜂娇鐢ㄢ€\uFFFD--help鈥欐煡鐪嬬敤娉\uFFFD", "请使用‘--help’查看用法",
         Codec::Gbk, {4, 15}},
    };
    return lines;
}

// The reader whose rebuilding was taken for the line before is searched first, and the others
// are given up where they fall far behind it: a line garbled by another program after it comes
// out as it does alone.
TEST_P(LossyExamples, AreRebuiltAlikeAfterALineOfAnotherDecoder)
{
    for (const LossyExample& before : LossyExampleLines()) {
        // One line of each program and encoding.
        constexpr std::array kBefore{"PythonGbk", "JavaGbk", "NodeGbkLeadBeforeABlank", "NodeShiftJis", "IcuEucKr",
                                     "NodeBig5"};
        if (before.name == GetParam().name || std::ranges::find(kBefore, before.name) == kBefore.end())
            continue;
        SCOPED_TRACE("after " + before.name);
        Repairer repairer;
        repairer.Repair(U16(before.garbled));
        EXPECT_EQ(codepage::Utf16ToUtf8(repairer.Repair(U16(GetParam().garbled)).chosen.text), GetParam().text);
    }
}

INSTANTIATE_TEST_SUITE_P(EachDecoder, LossyExamples, testing::ValuesIn(LossyExampleLines()), testing_support::ByName{});

TEST(LossyLines, KeepAMarkForEachCharacterLostWhenNotGuessing)
{
    Repairer repairer(Guess::Mark);
    const LineRepair repair = repairer.Repair(u"涓\uFFFD鏂囦贡鐮\uFFFD");
    EXPECT_EQ(repair.chosen.text, u"\uFFFD文乱\uFFFD");
    EXPECT_TRUE(repair.rebuilt.empty());
    ASSERT_EQ(repair.lost.size(), 2u);
    EXPECT_EQ(repair.lost[0].column, 1u);
    EXPECT_EQ(repair.lost[1].column, 4u);
}

// The model knows no kana or hangul, yet lines of them read as Big5 by Node are rebuilt, if not
// rightly: where the characters it knows are too few to fill the readings of a place, the others
// follow; where those, all alike, filled the beam with readings that lead nowhere (hangul), the
// search is made again with only readings that lead on.
TEST(LossyLines, ReadAsBig5AreRebuiltWhereTheModelKnowsNoCharacter)
{
    const struct {
        const char* name;
        std::u16string_view garbled;
        std::u16string_view text;
        std::u16string_view rebuiltAs; // what the rebuilt line starts with
    } rows[]{
        {"Kana", u"\u92B4\uF2EA\uE7AA\u92B5\uF5F8\uEF04\uFFFD\uF2E7\uFFFD\uFFFD\u624E\uFFFD", u"複数行の切りつめ",
         u"複数行の"},
        {"Hangul", u"merge_delete \uFFFD\u79D1\uEAB4\u8C92\uFFFD:", u"merge_delete 사용법:", u"merge_delete "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Repairer repairer;
        const LineRepair repair = repairer.Repair(row.garbled);
        EXPECT_EQ(ChainName(repair.chosen.chain), ChainName({{Codec::Utf8, Codec::Big5}}));
        EXPECT_TRUE(repair.lost.empty());
        EXPECT_EQ(repair.chosen.text.size(), row.text.size());
        EXPECT_TRUE(repair.chosen.text.starts_with(row.rebuiltAs));
    }
}

// The search goes a place at a time and keeps a few readings at each: a long line (as Python's
// GBK garbles it), past the nodes the search drops as it goes, comes back whole.
TEST(LossyLines, AreRebuiltWholeHoweverLong)
{
    std::u16string garbled;
    std::u16string text;
    for (int i = 0; i < 5000; ++i) {
        garbled += u"涓\uFFFD鏂囦贡鐮\uFFFD ";
        text += u"中文乱码 ";
    }
    Repairer repairer;
    const LineRepair repair = repairer.Repair(garbled);
    EXPECT_TRUE(repair.chosen.text == text);
    EXPECT_EQ(repair.rebuilt.size(), 10000u);
    EXPECT_TRUE(repair.lost.empty());
}

// 指定的网络路径无效 as Node's TextDecoder reads its UTF-8 as GBK: jieba's counts make 无数 the
// likelier word at a line's end.
constexpr std::u16string_view kInvalidPath = u"鎸囧畾鐨勭綉缁滆矾寰勬棤鏁\uFFFD";

// A file of messages that has said 无效 again and again makes it the likelier there; lines that
// look right and lines whose garbling was undone teach it alike, and another text forgets it.
TEST(LossyLines, TakeTheWordsOfTheLinesBeforeThem)
{
    Repairer fresh;
    EXPECT_EQ(fresh.Repair(kInvalidPath).chosen.text, u"指定的网络路径无数");
    Repairer taught;
    for (int i = 0; i < 100; ++i) {
        for (const std::u16string_view line : {u"参数无效", u"选项 %s 无效", u"鏃犳晥鐨勭敤鎴峰悕"})
            taught.Repair(line);
    }
    EXPECT_EQ(taught.Repair(kInvalidPath).chosen.text, u"指定的网络路径无效");
    taught.StartText();
    EXPECT_EQ(taught.Repair(kInvalidPath).chosen.text, u"指定的网络路径无数");
}

// The cache follows a text's subject as it changes: a word is forgotten once the window has
// filled with others.
TEST(LossyLines, ForgetTheWordsOfLongBefore)
{
    Repairer repairer;
    for (int i = 0; i < 100; ++i)
        repairer.PassOver("参数无效");
    constexpr std::u16string_view kOther = u"我们明天去北京看看";
    for (std::size_t seen = 0; seen <= kCacheWindow; seen += kOther.size())
        repairer.Repair(kOther);
    EXPECT_EQ(repairer.Repair(kInvalidPath).chosen.text, u"指定的网络路径无数");
}

// GBK read as UTF-8 leaves a mark for every byte of the characters: no bytes can be rebuilt.
TEST(LossyLines, StayLostWhereNoBytesReadAsTheLine)
{
    Repairer repairer;
    for (const std::u16string_view line : {std::u16string_view(u"\uFFFD\uFFFD\uFFFD\uFFFD"), std::u16string_view(u"你好锟斤拷")}) {
        SCOPED_TRACE(codepage::Utf16ToUtf8(line));
        const LineRepair repair = repairer.Repair(line);
        EXPECT_TRUE(repair.rebuilt.empty());
        EXPECT_TRUE(repair.chosen.chain.empty());
        ASSERT_EQ(repair.lost.size(), 1u);
        EXPECT_EQ(repair.lost[0].kind, LossKind::Replaced);
    }
}

// What the model of text ranks a lost character by: the hanzi before it, whether its word may end
// where the line goes on in another script or ends, and the signs' weights beside ASCII.
struct ContextCase {
    std::string name;
    std::u32string before;
    char32_t likelier;
    char32_t other;
    char32_t after; // none where the line ends
};

class Context : public testing::TestWithParam<ContextCase> {};

double CostBetween(const std::u32string& before, char32_t c, char32_t after)
{
    const double alone = CostAfter(before.empty() ? 0 : before.back(), c, before, {.last = after == 0});
    return after == 0 ? alone : alone + CostAfter(c, after, before + c);
}

TEST_P(Context, RanksTheCharacterItDecides)
{
    const ContextCase& row = GetParam();
    EXPECT_LT(CostBetween(row.before, row.likelier, row.after), CostBetween(row.before, row.other, row.after));
}

INSTANTIATE_TEST_SUITE_P(
    Model, Context,
    testing::ValuesIn(std::vector<ContextCase>{
        {"TwoHanziBefore", U"正在下载软件", U'包', U'北', U'，'},
        {"AWordOfTextAboutText", U"中文乱", U'码', U'砍', U'，'},
        {"AWordEndsBeforeABlank", U"创建一个名", U'为', U'中', U' '},
        {"AColonBeforeAValue", U"下载文件失败", U'：', U'，', U'%'},
        {"ACommaBeforeMoreText", U"下载文件失败", U'，', U'：', U'请'},
        {"AFullStopEndsTheLine", U"权限不够", U'。', U'、', 0},
        {"ASingleQuotationCloses", U"无法打开‘%s", U'’', U'”', U' '},
    }),
    testing_support::ByName{});

// The model that breaks ties between readings: real text costs less a character than the hanzi
// its bytes read as in another encoding, by more than the margin a longer chain must win by;
// and it does not judge text of a script it does not know.
TEST(MeanCost, RealTextCostsLessThanItsReadingInAnotherEncoding)
{
    const std::vector<std::pair<std::u16string, std::u16string>> pairs{
        {u"打开文件失败", u"湖羲恅璃囮啖"}, // GBK read as Big5
        {u"中文乱码", u"笢恅觴鎢"},         // GBK read as Big5
        {u"设置", u"璁剧疆"},               // UTF-8 read as GBK
        {u"-s\t设置", u"-s\t璁剧疆"}, // UTF-8 read as GBK, in a column of a help text
    };
    for (const auto& [text, reading] : pairs) {
        SCOPED_TRACE(codepage::Utf16ToUtf8(text));
        const std::optional<double> real = MeanCost(text);
        const std::optional<double> garbled = MeanCost(reading);
        ASSERT_TRUE(real && garbled);
        EXPECT_LT(*real + kReadsAsText, *garbled);
    }
    for (const std::u16string_view text : {u"設定を保存", u"설정 저장", u"Сохранить", u"┌──┐"}) {
        SCOPED_TRACE(codepage::Utf16ToUtf8(text));
        EXPECT_EQ(MeanCost(text), std::nullopt);
    }
    // A hanzi its context makes very unlikely (the counts know 为什么, not 為什麼) is still judged.
    EXPECT_NE(MeanCost(u"“為什麼會這樣？”"), std::nullopt);
}

// The rebuilding weighs a character outside KnownCharacters at kUnknownCost without asking the
// model, as most of the readings of a character that lost two bytes are such: none of them may
// cost otherwise, after whatever text and wherever in the line.
TEST(KnownCharacters, HoldEveryCharacterTheModelWeighs)
{
    constexpr char32_t kEnd = 0x110000;
    std::vector<bool> known(kEnd);
    for (const char32_t c : KnownCharacters())
        known[c] = true;
    for (const std::u32string before : {U"", U"下载", U"（%s", U"ab"}) {
        std::string text;
        for (const char32_t c : before)
            text += codepage::Utf8(c);
        SCOPED_TRACE(text);
        std::u32string weighed;
        for (char32_t c = 0; c < kEnd; ++c) {
            const Place place{.first = before.empty(), .last = c % 2 == 0};
            if (!known[c] && CostAfter(before.empty() ? 0 : before.back(), c, before, place) != kUnknownCost)
                weighed.push_back(c);
        }
        EXPECT_EQ(weighed, U"");
    }
}

} // namespace
} // namespace quwei::repair
