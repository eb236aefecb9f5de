// SPDX-License-Identifier: MIT
// quwei repair over the lines of Debian's Chinese message catalogues, garbled by every chain.
#include <gtest/gtest.h>

#include <cstdio>

#include "support/repair_accuracy.h"

namespace quwei::testing_support {
namespace {

std::vector<std::u16string> CorpusLines()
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

} // namespace
} // namespace quwei::testing_support
