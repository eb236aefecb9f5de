#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every test that drives a display (the window's and the browser's) N times, 20 unless
# told, each until it fails, while two busy processes keep both cores loaded: a wait that only
# an idle machine keeps within its limit fails here. Builds the dev preset first.
set -euo pipefail

runs=${1:-20}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/stress.sh [N]   (N runs of each test, 20 unless told)" >&2; exit 2; }

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)"

busy=()
stop_load() { ((${#busy[@]} == 0)) || kill "${busy[@]}" 2>/dev/null || true; }
trap stop_load EXIT
for _ in 1 2; do
    (while :; do :; done) &
    busy+=($!)
done

status=0
ctest --preset dev -L display --repeat until-fail:"$runs" || status=$?
stop_load
if [ "$status" -eq 0 ]; then
    echo "stress: every test that drives a display passed $runs of $runs runs under load"
else
    echo "stress: the tests listed as failed above failed within $runs runs under load" >&2
fi
exit "$status"
