#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up and builds, then looks up one character with the quwei command.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
"$root/build/cli/quwei" char 啊
