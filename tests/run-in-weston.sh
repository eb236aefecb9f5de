#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command as a Wayland client of a private weston on its headless backend, with no X
# display, and Qt on its wayland platform.
set -euo pipefail
# shellcheck source=support/wait.sh
. "$(dirname "${BASH_SOURCE[0]}")/support/wait.sh"

runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=quwei-test-$$
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket="$socket" --width=1024 --height=768 \
    --idle-time=0 >"$runtime/weston.log" 2>&1 &
compositor=$!
trap 'kill "$compositor" 2>/dev/null || true; wait 2>/dev/null; rm -rf "$runtime"' EXIT

weston_ready() {
    [ -S "$runtime/$socket" ] && return 0
    kill -0 "$compositor" 2>/dev/null || { cat "$runtime/weston.log" >&2; echo "weston did not start" >&2; exit 1; }
    return 1
}
wait_until "weston to open its socket" weston_ready

unset DISPLAY
export XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
# Qt on Wayland loads the EGL driver, whose leaks tests/lsan.supp can name only by the libraries
# that call it: the sanitizer's fast unwinding stops inside the driver, which is gone by the time
# leaks are reported. The full unwinding costs time at every allocation, so only here.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}fast_unwind_on_malloc=0"
dbus-run-session -- "$@"
