// SPDX-License-Identifier: MIT
// Whole processes: the viewer's start-up to its first painted frame and its peak memory beside a
// minimal Qt window, and the peak memory of quwei check on 10 and 100 MB of text.
#include <benchmark/benchmark.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>

#include "processes.h"

namespace {

using Clock = std::chrono::steady_clock;
using quwei::bench::Spawn;
using quwei::bench::Wait;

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

void RegisterPeakMemory()
{
    for (const int megabytes : {10, 100}) {
        benchmark::RegisterBenchmark(("BM_PeakMemory/check/" + std::to_string(megabytes) + "MB").c_str(),
                                     BM_PeakMemory,
                                     std::vector<std::string>{QUWEI_CLI, "check", quwei::bench::ChineseTextFile(megabytes)})
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    RegisterPeakMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
