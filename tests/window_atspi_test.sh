#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The viewer on a private accessibility bus (run under tests/run-in-xvfb.sh, which gives it a
# session bus of its own), read and driven through AT-SPI by tests/window_atspi.py.
set -euo pipefail

viewer=$1
script=$2
# The bus daemons must not hold the test's output open after it ends.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
viewer_pid=""
# Whatever has already ended is no failure of the test.
stop() {
    [ -z "$viewer_pid" ] || kill "$viewer_pid" 2>/dev/null || true
    pkill -P "$launcher" 2>/dev/null || true
    kill "$launcher" 2>/dev/null || true
}
trap stop EXIT

log=$(mktemp)
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$viewer" >"$log" 2>&1 &
viewer_pid=$!
status=0
/usr/bin/python3 "$script" || status=$?
if ((status)); then
    kill -0 "$viewer_pid" 2>/dev/null || echo "the viewer had ended; it wrote:" >&2
    cat "$log" >&2
fi
rm -f "$log"
exit "$status"
