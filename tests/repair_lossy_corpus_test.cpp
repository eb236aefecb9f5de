// SPDX-License-Identifier: MIT
// quwei repair over the lines of Debian's Chinese message catalogues as real decoders garbled
// them, going on past the bytes they could not read: the lines rebuilt exactly, and the characters
// right, for each decoder and chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string_view>

#include "conversion/runtime.h"
#include "repair/rebuild.h"
#include "support/lossy_accuracy.h"

namespace quwei::testing_support {
namespace {

// What each decoder reaches now, a floor against regressions: the aims are higher still (lines
// exact: 90 % for Node's GBK, 80 % for Java's and Python's; characters right: 85 % for Node's
// Big5), and docs/performance.md gives the figures against them.
struct Floor {
    const char* chain;
    double exactLines;      // at least this share of the lines of kLongLine characters and more
    double rightCharacters; // and of their characters
};

void Print(const std::string& what, const LossyShare& share)
{
    std::printf("%-75s %7llu lines %8.3f %% exact %8.3f %% characters right\n", what.c_str(),
                static_cast<unsigned long long>(share.lines.lines), 100 * share.lines.Ratio(),
                100 * share.RightCharacters());
}

void ExpectFloors(const LossyAccuracy& accuracy, const std::vector<Floor>& floors)
{
    for (const auto& [chain, share] : accuracy.byChain)
        Print(chain, share);
    for (const auto& [length, share] : accuracy.byLength)
        Print(length + " characters", share);
    for (const Floor& row : floors) {
        SCOPED_TRACE(row.chain);
        ASSERT_TRUE(accuracy.byChain.contains(row.chain)) << "the garbled corpus is written by tests/garble_corpus.py";
        const LossyShare& share = accuracy.byChain.at(row.chain);
        EXPECT_GE(share.lines.Ratio(), row.exactLines);
        EXPECT_GE(share.RightCharacters(), row.rightCharacters);
    }
}

TEST(RepairLossyCorpus, HoldsTheFiguresOfEachDecoderOfGbkAndShiftJis)
{
    // Every fifth line, so that a build without optimisation stays within the test's time: the
    // figures move by about a point.
    ExpectFloors(MeasureLossy(QUWEI_CORPUS_DIR, 5, {codepage::Encoding::Gbk, codepage::Encoding::ShiftJis}),
                 {
                     {"Node's TextDecoder: UTF-8 read as code page 936 (GBK)", 0.905, 0.994},
                     {"Java: UTF-8 read as code page 936 (GBK)", 0.9, 0.994},
                     {"Python with errors='replace': UTF-8 read as code page 936 (GBK)", 0.84, 0.99},
                     {"ICU with substitution: UTF-8 read as code page 936 (GBK)", 0.905, 0.994},
                     {"Node's TextDecoder: UTF-8 read as code page 932 (Shift_JIS)", 0.807, 0.971},
                     {"Java: UTF-8 read as code page 932 (Shift_JIS)", 0.88, 0.991},
                     {"Python with errors='replace': UTF-8 read as code page 932 (Shift_JIS)", 0.88, 0.991},
                     {"ICU with substitution: UTF-8 read as code page 932 (Shift_JIS)", 0.81, 0.971},
                 });
}

TEST(RepairLossyCorpus, HoldsTheFiguresOfEachDecoderOfBig5)
{
    // A line read as Big5 loses a byte in nearly every character, each of a hundred readings or
    // more: every fiftieth line.
    ExpectFloors(MeasureLossy(QUWEI_CORPUS_DIR, 50, {codepage::Encoding::Big5}),
                 {
                     {"Node's TextDecoder: UTF-8 read as code page 950 (Big5)", 0.169, 0.85},
                     {"Java: UTF-8 read as code page 950 (Big5)", 0.065, 0.739},
                     {"Python with errors='replace': UTF-8 read as code page 950 (Big5)", 0.061, 0.73},
                 });
}

// The rows of kDecoders are what repair knows of each program: read with them, the corpus must
// come out as the program itself garbled it.
TEST(RepairLossyCorpus, EachDecoderRowReadsAsItsProgram)
{
    for (const codepage::DecoderRow& row : codepage::kDecoders) {
        const GarblerFile& file = *std::ranges::find(kGarblerFiles, row.decoder, &GarblerFile::decoder);
        const repair::DecoderReader reader(row, std::make_shared<const repair::ByteTable>(row));
        for (const char* locale : {"zh_CN", "zh_TW"}) {
            const std::string path = std::string(QUWEI_CORPUS_DIR) + "/garbled/" + GarbledName(file, row.encoding, locale);
            if (!std::filesystem::exists(path))
                continue;
            SCOPED_TRACE(path);
            const std::vector<std::u16string> lines = ReadLines(std::string(QUWEI_CORPUS_DIR) + "/" + locale + ".txt");
            const std::vector<std::u16string> garbled = ReadLines(path);
            ASSERT_EQ(garbled.size(), lines.size());
            std::size_t same = 0;
            for (std::size_t i = 0; i < lines.size(); ++i)
                same += reader.Read(codepage::Utf16ToUtf8(lines[i])) == garbled[i];
            std::printf("%-30s %-10s %-6s %8.3f %% of lines read alike\n", row.program, codepage::NameOf(row.encoding),
                        locale, 100.0 * static_cast<double>(same) / static_cast<double>(lines.size()));
            EXPECT_GE(static_cast<double>(same), 0.999 * static_cast<double>(lines.size()));
        }
    }
}

// Where a program's reading of a pair stands apart from its row, known and left so: Java's and
// Python's Big5 read the kana of C6A1-C7FC, which no row holds, and a lead before one of those
// bytes reads otherwise after it; iconv -c drops 7F with the lead before it.
bool KnownApart(const codepage::DecoderRow& row, std::string_view pair)
{
    const auto holds = [pair](unsigned char byte) { return pair.find(static_cast<char>(byte)) != std::string_view::npos; };
    if (row.encoding == codepage::Encoding::Big5 &&
        (row.decoder == codepage::Decoder::Java || row.decoder == codepage::Decoder::PythonReplace))
        return holds(0xC6) || holds(0xC7);
    return row.decoder == codepage::Decoder::IconvDrop && pair.ends_with('\x7F');
}

// The corpus shows a row only the pairs its lines hold, where the search for lost bytes tries
// every pair: each row must read every pair of bytes UTF-8 text can hold as its program did.
TEST(RepairLossyCorpus, EachDecoderRowReadsEveryPairAsItsProgram)
{
    std::vector<std::string> pairs;
    std::ifstream source(std::string(QUWEI_CORPUS_DIR) + "/pairs.bin", std::ios::binary);
    for (std::string pair; std::getline(source, pair);)
        pairs.push_back(pair);
    ASSERT_FALSE(pairs.empty()) << "tests/garble_corpus.py writes the pairs";
    for (const codepage::DecoderRow& row : codepage::kDecoders) {
        const GarblerFile& file = *std::ranges::find(kGarblerFiles, row.decoder, &GarblerFile::decoder);
        const std::string path = std::string(QUWEI_CORPUS_DIR) + "/garbled/" + GarbledName(file, row.encoding, "pairs");
        if (!std::filesystem::exists(path))
            continue;
        SCOPED_TRACE(path);
        const repair::DecoderReader reader(row, std::make_shared<const repair::ByteTable>(row));
        const std::vector<std::u16string> garbled = ReadLines(path);
        ASSERT_EQ(garbled.size(), pairs.size());
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            if (KnownApart(row, pairs[i]))
                continue;
            const auto code = static_cast<std::uint32_t>(static_cast<unsigned char>(pairs[i][0]) << 8 |
                                                         static_cast<unsigned char>(pairs[i][1]));
            EXPECT_EQ(codepage::Utf16ToUtf8(reader.Read(pairs[i])), codepage::Utf16ToUtf8(garbled[i]))
                << "the bytes " << IntToHex(code, 4);
        }
    }
}

// Readers that lose a line's bytes alike share one search: what each gets must be what it gets
// searched alone, on lines as the decoders garbled them, but for what a search made again finds.
TEST(RepairLossyCorpus, ASharedSearchGivesEachReaderItsOwnRebuilding)
{
    std::vector<repair::DecoderReader> readers;
    for (const codepage::DecoderRow& row : codepage::kDecoders) {
        if (row.marksLoss)
            readers.emplace_back(row, std::make_shared<const repair::ByteTable>(row));
    }
    for (const char* name : {"whatwg.GBK.zh_CN.txt", "python.GBK.zh_CN.txt", "java.GBK.zh_CN.txt",
                             "whatwg.Shift_JIS.zh_CN.txt", "whatwg.Big5.zh_TW.txt"}) {
        SCOPED_TRACE(name);
        std::vector<std::u16string> lossy;
        for (const std::u16string& line : ReadLines(std::string(QUWEI_CORPUS_DIR) + "/garbled/" + name)) {
            if (line.find(u'\uFFFD') != std::u16string::npos)
                lossy.push_back(line);
        }
        ASSERT_FALSE(lossy.empty());
        const repair::TextCache noText;
        for (std::size_t i = 0; i < lossy.size(); i += 200) {
            repair::Rebuildings shared(readers, lossy[i], repair::Guess::Rebuild, noText);
            for (std::size_t r = 0; r < readers.size(); ++r) {
                SCOPED_TRACE(std::string(readers[r].Row().program) + ", line " + std::to_string(i));
                repair::Rebuildings alone{std::span(readers).subspan(r, 1), lossy[i], repair::Guess::Rebuild, noText};
                const std::optional<repair::Rebuilding>& sharedFound = shared.Found()[r];
                const std::optional<repair::Rebuilding>& aloneFound = alone.Found().front();
                // A reader alone may find by searching again what it does not find where another
                // reader found a reading at the first search.
                if (!sharedFound) {
                    const auto found = [](const std::optional<repair::Rebuilding>& one) { return one.has_value(); };
                    EXPECT_TRUE(!aloneFound || std::ranges::any_of(shared.Found(), found));
                    continue;
                }
                ASSERT_TRUE(aloneFound);
                EXPECT_EQ(sharedFound->text, aloneFound->text);
                EXPECT_EQ(shared.WithAlternatives(r), alone.WithAlternatives(0));
                EXPECT_EQ(sharedFound->cost, aloneFound->cost);
            }
        }
    }
}

} // namespace
} // namespace quwei::testing_support
