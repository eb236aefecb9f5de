# SPDX-License-Identifier: MIT
# Prints the benchmark figures of scripts/bench.sh and the ratios that matter.
import json
import sys

# The last argument is command_bench's results; the others are Google Benchmark's.
*benchmark_results, command_results = sys.argv[1:]
runs = {}
for path in benchmark_results:
    with open(path) as f:
        for b in json.load(f)["benchmarks"]:
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            runs[b.get("run_name", b["name"])] = b

def ms(name):
    b = runs[name]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale

print(f"{'benchmark':60} {'time':>12}")
for name, b in runs.items():
    extra = "  ".join(f"{k}={v:,.0f}" for k, v in b.items() if k in ("peak_rss_KiB", "conversions", "clicks"))
    print(f"{name:60} {ms(name):10.3f} ms  {extra}")

viewer = "BM_StartupToFirstFrame/viewer/iterations:20/manual_time"
minimal = "BM_StartupToFirstFrame/minimal_qt_window/iterations:20/manual_time"
print()
print(f"viewer start-up / minimal Qt window: {ms(viewer) / ms(minimal):.2f}")
print(f"viewer peak RSS / minimal Qt window: {runs[viewer]['peak_rss_KiB'] / runs[minimal]['peak_rss_KiB']:.2f}")
with open(command_results) as f:
    commands = json.load(f)
wall = commands["wall_ms"]

print()
print(f"{'command, median of ' + str(commands['rounds']) + ' alternating runs':40} {'wall':>10} {'cpu':>10}")
for name in wall:
    print(f"{name:40} {wall[name]:7.3f} ms {commands['cpu_ms'][name]:7.3f} ms")

# (numerator, denominator, target): the ratios the command is held to, and the others for reading.
ratios = [
    ("char/quwei", "char/floor", 1.1),
    ("table/quwei", "char/quwei", 2.0),
    ("show-pinyin/quwei", "char/quwei", 1.5),
    ("char/quwei", "char/iconv", None),
    ("char/quwei", "char/python3", None),
    ("table/quwei", "table/iconv", None),
    ("table/quwei", "table/python3", None),
    ("check/quwei", "check/iconv", None),
]
print()
for numerator, denominator, target in ratios:
    ratio = wall[numerator] / wall[denominator]
    verdict = "" if target is None else f"  target {target}: {'met' if ratio <= target else 'MISSED'}"
    print(f"{numerator} / {denominator}: {ratio:.2f}{verdict}")
print()
memory = {size: runs[f"BM_PeakMemory/check/{size}/iterations:3"]["peak_rss_KiB"] for size in ("10MB", "100MB")}
print(f"quwei check peak RSS, 100 MB / 10 MB: {memory['100MB'] / memory['10MB']:.2f}")
