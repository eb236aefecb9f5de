// SPDX-License-Identifier: MIT
// Whole processes: the viewer's start-up to its first painted frame and its peak memory beside a
// minimal Qt window, the quwei command beside iconv and python3 doing the same job, and the peak
// memory of quwei check on 10 and 100 MB of text.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "codepage/charset.h"
#include "codepage/codepage.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

pid_t Spawn(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + command[0]);
    return pid;
}

int Wait(pid_t pid, rusage* usage = nullptr)
{
    int status = 0;
    wait4(pid, &status, 0, usage);
    return status;
}

long PeakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// The pixels of the middle of the window's place on a 1024 x 768 screen.
std::vector<unsigned long> Sample(Display* display)
{
    XImage* image = XGetImage(display, DefaultRootWindow(display), 497, 298, 20, 20, AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x)
            pixels.push_back(XGetPixel(image, x, y));
    }
    XDestroyImage(image);
    return pixels;
}

void BM_StartupToFirstFrame(benchmark::State& state, const char* program)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("no X display: run under tests/run-in-xvfb.sh 1024x768");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        const std::vector<unsigned long> empty = Sample(display);
        const auto start = Clock::now();
        const pid_t pid = Spawn({program});
        while (Sample(display) == empty)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        peak += PeakResidentKiB(pid);
        kill(pid, SIGTERM);
        Wait(pid);
        // Let the screen show the empty place again before the next start.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    state.counters["peak_rss_KiB"] = benchmark::Counter(static_cast<double>(peak), benchmark::Counter::kAvgIterations);
    XCloseDisplay(display);
}
BENCHMARK_CAPTURE(BM_StartupToFirstFrame, viewer, QUWEI_VIEWER)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupToFirstFrame, minimal_qt_window, QUWEI_MINIMAL_WINDOW)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// A shell command run to its end, its output thrown away; every contender goes through sh alike.
void BM_Command(benchmark::State& state, const std::string& command)
{
    for (auto _ : state) {
        if (Wait(Spawn({"/bin/sh", "-c", command})) != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return;
        }
    }
}

// Every pair of the grid, one a line, for iconv to decode.
std::string GridPairsFile()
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
std::string ChineseTextFile(int megabytes)
{
    std::string cells;
    for (int row = 16; row <= 87; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            if (quwei::codepage::IsAssigned({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(cell)}))
                cells += {static_cast<char>(row + 0xA0), static_cast<char>(cell + 0xA0)};
        }
    }
    std::string text;
    for (std::size_t i = 0; i < cells.size(); i += 2) {
        text += cells.substr(i, 2);
        if (i % 80 == 78)
            text += "\xA3\xAC\n"; // ，
    }
    const std::string utf8 = quwei::codepage::FromCp936(text);
    const std::string path = "/tmp/quwei-bench-chinese-" + std::to_string(megabytes) + "MB.txt";
    std::ofstream file(path, std::ios::binary);
    for (std::size_t written = 0; written < static_cast<std::size_t>(megabytes) * 1000000; written += utf8.size())
        file << utf8;
    return path;
}

// The peak resident memory of a whole run of the command, from the kernel's account of it.
void BM_PeakMemory(benchmark::State& state, const std::vector<std::string>& command)
{
    long peak = 0;
    for (auto _ : state) {
        rusage usage{};
        if (Wait(Spawn(command), &usage) != 0) {
            state.SkipWithError(("failed: " + command[0]).c_str());
            return;
        }
        peak = std::max(peak, usage.ru_maxrss);
    }
    state.counters["peak_rss_KiB"] = static_cast<double>(peak);
}

void RegisterCommands()
{
    const std::string quwei = QUWEI_CLI;
    const std::string scripts = QUWEI_BENCH_DIR;
    const std::string pairs = GridPairsFile();
    const std::string text10 = ChineseTextFile(10);
    const std::string text100 = ChineseTextFile(100);
    const std::vector<std::pair<std::string, std::string>> commands{
        {"char/quwei", quwei + " char 啊"},
        {"char/iconv", "printf 啊 | iconv -f UTF-8 -t CP936 | od -An -tx1"},
        // Debian's own interpreter: a version manager's shim on PATH would time itself too.
        {"char/python3", "/usr/bin/python3 " + scripts + "/char.py 啊"},
        {"table/quwei", quwei + " table"},
        // glibc's CP936 lacks the private-use cells: -c leaves them out.
        {"table/iconv", "iconv -c -f CP936 -t UTF-8 " + pairs},
        {"table/python3", "/usr/bin/python3 " + scripts + "/table.py"},
        {"check/quwei", quwei + " check " + text10},
        {"check/iconv", "iconv -f UTF-8 -t GB2312 " + text10 + " -o /dev/null"},
    };
    for (const auto& [name, command] : commands) {
        benchmark::RegisterBenchmark(("BM_Command/" + name).c_str(), BM_Command, command)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
    for (const auto& [name, path] : {std::pair{"10MB", text10}, std::pair{"100MB", text100}}) {
        benchmark::RegisterBenchmark((std::string("BM_PeakMemory/check/") + name).c_str(), BM_PeakMemory,
                                     std::vector<std::string>{quwei, "check", path})
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterCommands();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
