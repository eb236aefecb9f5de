# SPDX-License-Identifier: MIT
# Prints the benchmark figures of scripts/bench.sh and the ratios that matter.
import json
import sys

runs = {}
for path in sys.argv[1:]:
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
def command(name):
    return ms(f"BM_Command/{name}/min_time:2.000/real_time")

for job in ("char", "table"):
    for other in ("iconv", "python3"):
        print(f"quwei {job} / {other}: {command(f'{job}/quwei') / command(f'{job}/{other}'):.2f}")
print(f"quwei table / quwei char: {command('table/quwei') / command('char/quwei'):.2f}")
print(f"quwei check / iconv, 10 MB: {command('check/quwei') / command('check/iconv'):.2f}")
memory = {size: runs[f"BM_PeakMemory/check/{size}/iterations:3"]["peak_rss_KiB"] for size in ("10MB", "100MB")}
print(f"quwei check peak RSS, 100 MB / 10 MB: {memory['100MB'] / memory['10MB']:.2f}")
