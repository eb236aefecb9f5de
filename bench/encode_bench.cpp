// SPDX-License-Identifier: MIT
// `quwei encode --to gb18030` beside `iconv -f UTF-8 -t GB18030` on 100 MB of the catalogue
// corpus's simplified text: whole processes, alternating, each round in an order turned by one.
// Prints the medians and writes them to the JSON file named.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "processes.h"

namespace {

constexpr std::size_t kBytes = 100'000'000;

// The corpus's zh_CN lines over and over, whole lines only, to 100 MB.
std::string HundredMegabytes(const std::string& corpus)
{
    std::ifstream in(corpus + "/zh_CN.txt", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string path = "/tmp/quwei-bench-encode-100MB.txt";
    std::ofstream out(path, std::ios::binary);
    for (std::size_t written = 0; written < kBytes;) {
        const std::string_view lines = std::string_view(text).substr(0, kBytes - written);
        const std::string_view whole = lines.size() == text.size() ? lines : lines.substr(0, lines.rfind('\n') + 1);
        if (whole.empty())
            break;
        out << whole;
        written += whole.size();
    }
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || std::atoi(argv[2]) < 1) {
        std::fprintf(stderr, "usage: encode_bench CORPUS_DIR ROUNDS RESULTS.json\n");
        return 2;
    }
    const std::string text = HundredMegabytes(argv[1]);
    const std::vector<quwei::bench::Command> commands{
        {{QUWEI_CLI, "encode", "--to", "gb18030", text}},
        {{"/usr/bin/iconv", "-f", "UTF-8", "-t", "GB18030", text}},
    };
    for (const quwei::bench::Command& command : commands) {
        if (quwei::bench::Wait(quwei::bench::Spawn(command.words)) != 0) {
            std::fprintf(stderr, "encode_bench: %s failed\n", command.words[0].c_str());
            return 1;
        }
    }
    const int rounds = std::atoi(argv[2]);
    const std::vector<quwei::bench::Medians> medians = quwei::bench::Alternate(commands, rounds);
    const nlohmann::ordered_json figures{
        {"rounds", rounds},
        {"encode/quwei", {{"wall_ms", medians[0].wall}, {"cpu_ms", medians[0].cpu}}},
        {"encode/iconv", {{"wall_ms", medians[1].wall}, {"cpu_ms", medians[1].cpu}}}};
    std::ofstream(argv[3]) << figures.dump(2) << '\n';
    std::printf("100 MB to GB 18030, median of %d: quwei encode %.1f ms, iconv %.1f ms wall (%.2f); "
                "%.1f ms, %.1f ms cpu (%.2f)\n",
                rounds, medians[0].wall, medians[1].wall, medians[0].wall / medians[1].wall, medians[0].cpu,
                medians[1].cpu, medians[0].cpu / medians[1].cpu);
    return 0;
}
