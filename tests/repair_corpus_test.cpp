// SPDX-License-Identifier: MIT
// quwei repair over the corpus of real text, garbled by every chain, and detect over its Chinese
// catalogues.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "repair/detect.h"
#include "support/repair_accuracy.h"

namespace quwei::testing_support {
namespace {

std::vector<std::u16string> CorpusLines() { return testing_support::CorpusLines(QUWEI_CORPUS_DIR); }

// The Chinese catalogues alone, which detection is measured on.
std::vector<std::u16string> ChineseCatalogueLines()
{
    std::vector<std::u16string> lines = ReadLines(QUWEI_CORPUS_DIR "/zh_CN.txt");
    const std::vector<std::u16string> traditional = ReadLines(QUWEI_CORPUS_DIR "/zh_TW.txt");
    lines.insert(lines.end(), traditional.begin(), traditional.end());
    return lines;
}

void Print(const char* what, const Share& share)
{
    std::printf("%-90s %7llu lines %8.3f %%\n", what, static_cast<unsigned long long>(share.lines), 100 * share.Ratio());
}

TEST(RepairCorpus, MeetsTheAccuracyTargets)
{
    const std::vector<std::u16string> lines = CorpusLines();
    ASSERT_GT(lines.size(), 10000u) << "the corpus is built by tests/make_corpus.py";
    const Accuracy accuracy = Measure(lines, 7, 97);
    for (const auto& [chain, share] : accuracy.byChain)
        Print(chain.c_str(), share);
    for (const auto& [length, share] : accuracy.byLength)
        Print(("one step, " + length + " characters").c_str(), share);
    Print("one step", accuracy.oneStep);
    Print("two steps", accuracy.twoSteps);
    Print("clean lines left as they are", accuracy.clean);
    EXPECT_GE(accuracy.oneStep.Ratio(), 0.99);
    EXPECT_GE(accuracy.twoSteps.Ratio(), 0.95);
    EXPECT_GE(accuracy.clean.Ratio(), 0.999);
}

// File names of Windows archives as zip tools on Linux show them: GBK bytes read as a DOS code
// page, by Python's codecs. Each line of names.txt is the name, then its readings as code pages
// 437, 850 and 866.
TEST(RepairCorpus, ArchiveNamesReadAsDosCodePagesComeBack)
{
    std::ifstream file(QUWEI_CORPUS_DIR "/names.txt", std::ios::binary);
    const std::array<const char*, 3> pages{"code page 437", "code page 850", "code page 866"};
    std::array<Share, 3> shares;
    repair::Repairer repairer;
    for (std::string line; std::getline(file, line);) {
        std::vector<std::u16string> fields;
        for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
            end = line.find('\t', start);
            fields.push_back(codepage::Utf8ToUtf16(line.substr(start, end - start)).value_or(u""));
        }
        ASSERT_EQ(fields.size(), 1 + pages.size()) << line;
        for (std::size_t i = 0; i < pages.size(); ++i)
            shares[i].Add(repairer.Repair(fields[i + 1]).chosen.text == fields[0]);
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        Print((std::string("GBK names read as ") + pages[i]).c_str(), shares[i]);
        EXPECT_GT(shares[i].lines, 1000u) << "names.txt is built by tests/make_corpus.py";
        EXPECT_GE(shares[i].Ratio(), 0.98) << pages[i];
    }
}

std::string Utf16Le(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text)
        bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return bytes;
}

using Encoder = std::function<std::optional<std::string>(std::u16string_view)>;

// Windows of consecutive lines of at least `size` bytes each, as the encoder writes them.
std::vector<std::string> Windows(const std::vector<std::u16string>& lines, const Encoder& encode, std::size_t size)
{
    std::vector<std::string> windows;
    std::string window;
    for (const std::u16string& line : lines) {
        const std::optional<std::string> bytes = encode(line + u"\n");
        if (!bytes) {
            window.clear();
            continue;
        }
        window += *bytes;
        if (window.size() >= size) {
            windows.push_back(std::move(window));
            window.clear();
        }
    }
    return windows;
}

struct DetectionCase {
    const char* name;
    Encoder encode;
    std::set<codepage::Encoding> right; // the encodings that read the bytes as they were written
};

TEST(DetectCorpus, NamesTheEncodingOfNinetyNineInAHundredFilesFrom200Bytes)
{
    const std::vector<std::u16string> lines = ChineseCatalogueLines();
    repair::Codecs codecs;
    const auto in = [&codecs](repair::Codec codec) {
        return [&codecs, codec](std::u16string_view text) { return codecs.Encode(codec, text); };
    };
    const std::vector<DetectionCase> cases{
        {"UTF-8", in(repair::Codec::Utf8), {codepage::Encoding::Utf8}},
        {"UTF-16LE", [](std::u16string_view text) { return std::optional(Utf16Le(text)); },
         {codepage::Encoding::Utf16Le}},
        {"GBK", in(repair::Codec::Gbk),
         {codepage::Encoding::Gb2312, codepage::Encoding::Gbk, codepage::Encoding::Gb18030}},
        {"Big5", in(repair::Codec::Big5), {codepage::Encoding::Big5}},
    };
    for (const DetectionCase& row : cases) {
        std::uint64_t files = 0;
        std::uint64_t right = 0;
        for (const std::string& bytes : Windows(lines, row.encode, 200)) {
            repair::Detector detector;
            detector.Feed(bytes);
            ++files;
            right += row.right.contains(detector.Finish().encoding);
        }
        std::printf("%-10s %7llu files of 200 bytes and more, %8.3f %% named right\n", row.name,
                    static_cast<unsigned long long>(files), 100.0 * static_cast<double>(right) / static_cast<double>(files));
        EXPECT_GE(static_cast<double>(right), 0.99 * static_cast<double>(files)) << row.name;
    }
}

} // namespace
} // namespace quwei::testing_support
