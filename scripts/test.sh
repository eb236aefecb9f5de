#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up and builds, then runs every test: once as built, once more with the sanitizers and
# the fuzzers.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
cd "$root"
ctest --preset default

cmake --preset sanitize
cmake --build --preset sanitize -j"$(nproc)"
ctest --preset sanitize
