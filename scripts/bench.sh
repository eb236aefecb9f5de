#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks optimised and runs them, the window's under a private Xvfb of
# 1024 x 768, times the commands as whole processes, then prints the figures and ratios.
# Results go to build-bench/results/.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset bench
cmake --build --preset bench -j"$(nproc)"

results=$root/build-bench/results
mkdir -p "$results"
json() { echo "--benchmark_out=$results/$1.json" --benchmark_out_format=json; }

# shellcheck disable=SC2046
build-bench/bench/conversions_bench $(json conversions)
# shellcheck disable=SC2046
tests/run-in-xvfb.sh 1024x768 build-bench/bench/window_bench $(json window)
# shellcheck disable=SC2046
tests/run-in-xvfb.sh 1024x768 build-bench/bench/process_bench $(json process)

# Whole processes, alternating, no shell between: the floor, quwei and its peers.
build-bench/bench/command_bench 51 "$results"/command.json
# Repair and detection over the catalogue corpus, made here as the tests make it.
python3 tests/make_corpus.py build-bench/corpus
python3 tests/garble_corpus.py build-bench/corpus
build-bench/bench/repair_bench build-bench/corpus 21 "$results"/repair.json
build-bench/bench/encode_bench build-bench/corpus 11 "$results"/encode.json
python3 bench/detect_bench.py build-bench/corpus build-bench/cli/quwei "$results"/repair.json
# Peak memory of check, repair, detect and encode on 300 MB of that text, in lines and as one line.
python3 bench/memory.py build-bench/corpus build-bench/cli/quwei build-bench/memory "$results"/repair.json

python3 bench/summarize.py "$results"/conversions.json "$results"/window.json "$results"/process.json \
    "$results"/command.json
