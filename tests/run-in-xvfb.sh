#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command against a private Xvfb server with a screen of the given size (WIDTHxHEIGHT),
# with --openbox under the openbox window manager.
set -euo pipefail
# shellcheck source=support/wait.sh
. "$(dirname "${BASH_SOURCE[0]}")/support/wait.sh"

wm=""
if [ "${1:-}" = --openbox ]; then
    wm=openbox
    shift
fi
size=$1
shift

ready=$(mktemp)
# -noreset: by default the server resets whenever its last client leaves, and while it resets it
# refuses new clients and forgets the root's properties. A check that connects and leaves (xprop,
# xdpyinfo, the accessibility bus launcher setting its address on the root) would then make the
# next program fail to connect now and then, on a loaded machine.
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$ready" 2>/dev/null &
server=$!
manager=""
trap '[ -z "$manager" ] || kill "$manager" 2>/dev/null || true; kill "$server" 2>/dev/null || true; wait 2>/dev/null; rm -f "$ready" "$ready.openbox"' EXIT

# Xvfb writes its display number once it accepts clients.
xvfb_ready() {
    [ -s "$ready" ] && return 0
    kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    return 1
}
wait_until "Xvfb to accept clients" xvfb_ready

export DISPLAY=":$(head -n 1 "$ready")"
export QT_QPA_PLATFORM=xcb

if [ -n "$wm" ]; then
    openbox --sm-disable >"$ready.openbox" 2>&1 &
    manager=$!
    # The window manager is ready once it names its check window on the root.
    openbox_ready() {
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id #' && return 0
        kill -0 "$manager" 2>/dev/null || { echo "openbox did not start" >&2; cat "$ready.openbox" >&2; exit 1; }
        return 1
    }
    wait_until "openbox to name its check window on the root" openbox_ready
fi
# A session bus of the command's own, as a desktop has, which ends with it; without one, Qt's
# D-Bus clients would start buses that outlive the test.
status=0
dbus-run-session -- "$@" || status=$?
if [ -n "$manager" ] && ! kill -0 "$manager" 2>/dev/null; then
    echo "openbox ended while the test ran:" >&2
    cat "$ready.openbox" >&2
    status=1
fi
exit "$status"
