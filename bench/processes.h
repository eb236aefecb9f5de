// SPDX-License-Identifier: MIT
#pragma once

// Whole processes for the benchmarks: started directly, with no shell between, their output
// thrown away; and the files the commands read.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "codepage/charset.h"
#include "codepage/codepage.h"

extern char** environ;

namespace quwei::bench {

// Starts the command with standard output and error on /dev/null, standard input from `input`.
inline pid_t Spawn(const std::vector<std::string>& command, const char* input = "/dev/null")
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + command[0]);
    return pid;
}

// The wait status of the process, with the kernel's account of it in `usage`.
inline int Wait(pid_t pid, rusage* usage = nullptr)
{
    int status = 0;
    wait4(pid, &status, 0, usage);
    return status;
}

inline double Milliseconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

inline double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    return times.size() % 2 ? times[middle] : (times[middle - 1] + times[middle]) / 2;
}

struct Command {
    std::vector<std::string> words;
    std::string input = "/dev/null";
};

// The medians, in milliseconds, of each command's wall-clock and processor time (user and system).
struct Medians {
    double wall;
    double cpu;
};

// Runs every command once a round, in an order that turns by one each round, so that what the
// machine does meanwhile falls on all alike.
inline std::vector<Medians> Alternate(const std::vector<Command>& commands, int rounds)
{
    std::vector<std::vector<double>> wall(commands.size());
    std::vector<std::vector<double>> cpu(commands.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < commands.size(); ++k) {
            const std::size_t i = (k + static_cast<std::size_t>(round)) % commands.size();
            rusage usage{};
            const auto start = std::chrono::steady_clock::now();
            Wait(Spawn(commands[i].words, commands[i].input.c_str()), &usage);
            wall[i].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            cpu[i].push_back(Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime));
        }
    }
    std::vector<Medians> medians;
    for (std::size_t i = 0; i < commands.size(); ++i)
        medians.push_back({Median(wall[i]), Median(cpu[i])});
    return medians;
}

// Every pair of the grid, one a line, for iconv to decode.
inline std::string GridPairsFile()
{
    const std::string path = "/tmp/quwei-bench-grid-pairs.txt";
    std::ofstream file(path, std::ios::binary);
    for (int high = 0xA1; high <= 0xFE; ++high) {
        for (int low = 0xA1; low <= 0xFE; ++low)
            file << static_cast<char>(high) << static_cast<char>(low) << '\n';
    }
    return path;
}

// A Chinese text wholly in GB 2312 of at least `megabytes` MB: the hanzi of the grid in order,
// lines of 40 with a full-width comma, as UTF-8.
inline std::string ChineseTextFile(int megabytes)
{
    std::string cells;
    for (int row = 16; row <= 87; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            if (IsAssigned({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(cell)}))
                cells += {static_cast<char>(row + 0xA0), static_cast<char>(cell + 0xA0)};
        }
    }
    std::string text;
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        text += cells.substr(i, 2);
        if (i % 80 == 78)
            text += "\xA3\xAC\n"; // ，
    }
    const std::string utf8 = codepage::FromCp936(text);
    const std::string path = "/tmp/quwei-bench-chinese-" + std::to_string(megabytes) + "MB.txt";
    std::ofstream file(path, std::ios::binary);
    for (std::size_t written = 0; written < static_cast<std::size_t>(megabytes) * 1000000; written += utf8.size())
        file << utf8;
    return path;
}

// A file holding the text, for a command that reads its input from a file.
inline std::string TextFile(const std::string& name, const std::string& text)
{
    const std::string path = "/tmp/quwei-bench-" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace quwei::bench
