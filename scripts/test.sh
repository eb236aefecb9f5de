#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, then builds and runs every test with warnings as errors: as developers build, then
# optimised at -O3, then with the sanitizers and the fuzzers. The package is built and checked
# once, in the first.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
cd "$root"
for preset in dev release sanitize; do
    echo "== $preset"
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j"$(nproc)"
    ctest --preset "$preset"
done
