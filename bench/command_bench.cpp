// SPDX-License-Identifier: MIT
// The quwei command beside the floor of any look-up, iconv and python3 doing the same jobs: whole
// processes, each started directly, alternating.
// Prints the median wall-clock time of each, and of the processor time (user and system) it took,
// which a busy machine disturbs less, and writes them to the JSON file named.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "processes.h"

namespace {

struct Contender {
    std::string name;
    std::vector<std::string> command;
};

std::vector<Contender> Contenders()
{
    const std::string quwei = QUWEI_CLI;
    const std::string scripts = QUWEI_BENCH_DIR;
    const std::string pairs = quwei::bench::GridPairsFile();
    const std::string text10 = quwei::bench::ChineseTextFile(10);
    const std::string character = quwei::bench::TextFile("char.txt", "啊");
    return {
        {"char/floor", {QUWEI_ICU_FLOOR, "啊"}},
        {"char/quwei", {quwei, "char", "啊"}},
        {"char/iconv", {"/usr/bin/iconv", "-f", "UTF-8", "-t", "CP936", character}},
        // Debian's own interpreter: a version manager's shim on PATH would time itself too.
        {"char/python3", {"/usr/bin/python3", scripts + "/char.py", "啊"}},
        {"table/quwei", {quwei, "table"}},
        // glibc's CP936 lacks the private-use cells: -c leaves them out.
        {"table/iconv", {"/usr/bin/iconv", "-c", "-f", "CP936", "-t", "UTF-8", pairs}},
        {"table/python3", {"/usr/bin/python3", scripts + "/table.py"}},
        {"check/quwei", {quwei, "check", text10}},
        {"show-pinyin/quwei", {quwei, "show", "--pinyin", "zhong"}},
        {"check/iconv", {"/usr/bin/iconv", "-f", "UTF-8", "-t", "GB2312", text10, "-o", "/dev/null"}},
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: command_bench ROUNDS RESULTS.json\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    const std::vector<Contender> contenders = Contenders();
    for (const Contender& contender : contenders) {
        if (quwei::bench::Wait(quwei::bench::Spawn(contender.command)) != 0) {
            std::fprintf(stderr, "command_bench: %s failed\n", contender.name.c_str());
            return 1;
        }
    }
    std::vector<quwei::bench::Command> commands;
    for (const Contender& contender : contenders)
        commands.push_back({contender.command});
    const std::vector<quwei::bench::Medians> medians = quwei::bench::Alternate(commands, rounds);
    nlohmann::ordered_json wallMedians;
    nlohmann::ordered_json cpuMedians;
    std::printf("%-16s %12s %12s\n", "median of", "wall", "cpu");
    for (std::size_t i = 0; i < contenders.size(); ++i) {
        wallMedians[contenders[i].name] = medians[i].wall;
        cpuMedians[contenders[i].name] = medians[i].cpu;
        std::printf("%-16s %9.3f ms %9.3f ms\n", contenders[i].name.c_str(), medians[i].wall, medians[i].cpu);
    }
    std::ofstream(argv[2]) << nlohmann::ordered_json{{"rounds", rounds}, {"wall_ms", wallMedians}, {"cpu_ms", cpuMedians}}.dump(2)
                           << '\n';
    return 0;
}
