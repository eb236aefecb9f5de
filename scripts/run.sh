#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up and builds, then opens the window.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
exec "$root/build/mainwindow/quwei-viewer"
