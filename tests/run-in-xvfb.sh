#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command against a private Xvfb server with a screen of the given size (WIDTHxHEIGHT).
set -euo pipefail

size=$1
shift

ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$ready"' EXIT

# Xvfb writes its display number once it accepts clients.
for _ in $(seq 200); do
    [ -s "$ready" ] && break
    kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
[ -s "$ready" ] || { echo "Xvfb did not become ready" >&2; exit 1; }

export DISPLAY=":$(head -n 1 "$ready")"
export QT_QPA_PLATFORM=xcb
"$@"
