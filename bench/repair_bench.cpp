// SPDX-License-Identifier: MIT
// quwei repair over the corpus of real text: the share of lines repaired exactly by chain and by
// length and of clean lines left alone; and the time of `quwei repair` on 10 MB of clean text
// beside `iconv -f UTF-8 -t GB18030` on it, whole processes, alternating, each round in an order
// turned by one; and the corpus as real decoders garbled it (tests/garble_corpus.py): the lines
// rebuilt exactly and the characters right by decoder and chain and by length, and the speed of
// repairing its lossy lines on one core. Writes the figures to the JSON file named.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "processes.h"
#include "support/lossy_accuracy.h"
#include "support/repair_accuracy.h"

namespace {

using Json = nlohmann::ordered_json;

Json SharesJson(const std::map<std::string, quwei::testing_support::Share>& shares)
{
    Json object;
    for (const auto& [name, share] : shares)
        object[name] = {{"lines", share.lines}, {"exact", share.Ratio()}};
    return object;
}

Json ShareJson(const quwei::testing_support::Share& share) { return {{"lines", share.lines}, {"exact", share.Ratio()}}; }

Json LossyJson(const std::map<std::string, quwei::testing_support::LossyShare>& shares)
{
    Json object;
    for (const auto& [name, share] : shares)
        object[name] = {{"lines", share.lines.lines}, {"exact", share.lines.Ratio()},
                        {"characters_right", share.RightCharacters()}};
    return object;
}

void PrintLossy(const std::map<std::string, quwei::testing_support::LossyShare>& shares)
{
    for (const auto& [name, share] : shares)
        std::printf("%-95s %8llu %8.2f%% %8.2f%%\n", name.c_str(), static_cast<unsigned long long>(share.lines.lines),
                    100 * share.lines.Ratio(), 100 * share.RightCharacters());
}

// The corpus lines over and over, to at least 10 MB.
std::string CleanTextFile(const std::string& corpus)
{
    std::string text;
    for (const char* name : quwei::testing_support::kCorpusFiles) {
        std::ifstream file(corpus + name, std::ios::binary);
        text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const std::string path = "/tmp/quwei-bench-clean-10MB.txt";
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < 10'000'000; written += text.size())
        out << text;
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || std::atoi(argv[2]) < 1) {
        std::fprintf(stderr, "usage: repair_bench CORPUS_DIR ROUNDS RESULTS.json\n");
        return 2;
    }
    const std::string corpus = argv[1];
    const std::vector<std::u16string> lines = quwei::testing_support::CorpusLines(corpus);
    const quwei::testing_support::Accuracy accuracy = quwei::testing_support::Measure(lines, 7, 97);
    using quwei::codepage::Encoding;
    quwei::testing_support::LossyAccuracy lossy =
        quwei::testing_support::MeasureLossy(corpus, 1, {Encoding::Gbk, Encoding::ShiftJis});
    // Big5 loses a byte in nearly every character, so that each takes the search a hundred readings
    // or more: every tenth line, apart from the figures by length and the speed.
    lossy.byChain.merge(quwei::testing_support::MeasureLossy(corpus, 10, {Encoding::Big5}).byChain);

    const std::string clean = CleanTextFile(corpus);
    const std::vector<quwei::bench::Medians> medians = quwei::bench::Alternate(
        {{{QUWEI_CLI, "repair"}, clean}, {{"/usr/bin/iconv", "-f", "UTF-8", "-t", "GB18030", clean}}}, std::atoi(argv[2]));
    const Json times{{"repair/quwei", {{"wall_ms", medians[0].wall}, {"cpu_ms", medians[0].cpu}}},
                     {"repair/iconv", {{"wall_ms", medians[1].wall}, {"cpu_ms", medians[1].cpu}}}};
    const Json figures{{"repair", {{"by_chain", SharesJson(accuracy.byChain)},
                                   {"by_length", SharesJson(accuracy.byLength)},
                                   {"one_step", ShareJson(accuracy.oneStep)},
                                   {"two_steps", ShareJson(accuracy.twoSteps)},
                                   {"clean_left_alone", ShareJson(accuracy.clean)}}},
                       {"time_10MB_clean", times},
                       {"lossy", {{"by_chain", LossyJson(lossy.byChain)},
                                  {"by_length", LossyJson(lossy.byLength)},
                                  {"lossy_bytes", lossy.bytes},
                                  {"lossy_seconds", lossy.seconds}}}};
    std::ofstream(argv[3]) << figures.dump(2) << '\n';

    std::printf("%-95s %8s %9s\n", "repaired exactly (lines of 6 characters and more)", "lines", "share");
    for (const auto& [chain, share] : accuracy.byChain)
        std::printf("%-95s %8llu %8.2f%%\n", chain.c_str(), static_cast<unsigned long long>(share.lines), 100 * share.Ratio());
    for (const auto& [length, share] : accuracy.byLength)
        std::printf("%-95s %8llu %8.2f%%\n", ("one step, " + length + " characters").c_str(),
                    static_cast<unsigned long long>(share.lines), 100 * share.Ratio());
    for (const auto& [name, share] : {std::pair{"one step", accuracy.oneStep}, std::pair{"two steps", accuracy.twoSteps},
                                      std::pair{"clean lines left alone", accuracy.clean}})
        std::printf("%-95s %8llu %8.3f%%\n", name, static_cast<unsigned long long>(share.lines), 100 * share.Ratio());
    std::printf("10 MB of clean text: quwei repair %.1f ms, iconv -f UTF-8 -t GB18030 %.1f ms (median wall): %.2f\n",
                medians[0].wall, medians[1].wall, medians[0].wall / medians[1].wall);
    std::printf("  median cpu: quwei repair %.1f ms, iconv %.1f ms: %.2f\n", medians[0].cpu, medians[1].cpu,
                medians[0].cpu / medians[1].cpu);
    std::printf("%-95s %8s %9s %9s\n", "as real decoders garbled it (lines of 6 characters and more)", "lines", "exact",
                "right");
    PrintLossy(lossy.byChain);
    std::printf("by length, every decoder and chain\n");
    PrintLossy(lossy.byLength);
    std::printf("lossy lines: %.1f MB repaired in %.2f s on one core: %.2f MB/s\n", static_cast<double>(lossy.bytes) / 1e6,
                lossy.seconds, static_cast<double>(lossy.bytes) / 1e6 / lossy.seconds);
    return 0;
}
