// SPDX-License-Identifier: MIT
// quwei repair over the corpus of real text, garbled by every chain.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/repair_accuracy.h"

namespace quwei::testing_support {
namespace {

std::vector<std::u16string> CorpusLines() { return testing_support::CorpusLines(QUWEI_CORPUS_DIR); }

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
    // What the chains reach now on the whole corpus, Japanese, Korean and the Debian Reference
    // among it, as floors against regressions, above the aims of 99 % and 95 %
    // (docs/performance.md).
    EXPECT_GE(accuracy.oneStep.Ratio(), 0.993);
    EXPECT_GE(accuracy.twoSteps.Ratio(), 0.966);
    EXPECT_GE(accuracy.clean.Ratio(), 0.999);
    // Each chain of one step on its own, but GBK read as UTF-8: the few lines whose GBK bytes
    // happen to be valid UTF-8 are mostly too short to tell.
    constexpr std::uint64_t kEnoughLines = 100;
    for (const auto& [chain, share] : accuracy.byChain) {
        if (chain.find(", then ") == std::string::npos && share.lines >= kEnoughLines) {
            EXPECT_GE(share.Ratio(), 0.95) << chain;
        }
    }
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

} // namespace
} // namespace quwei::testing_support
