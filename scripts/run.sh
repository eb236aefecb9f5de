#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up and builds, then opens the window.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display to open the window on; without one, build/cli/quwei does the same conversions:" >&2
    "$root/build/cli/quwei" --help >&2
    exit 1
fi
exec "$root/build/mainwindow/quwei-viewer"
