#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window's icon, the installed PNG and the scalable SVG show the same 32 x 32 pixels.
set -euo pipefail

source_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

png=$source_dir/data/icons/example.quwei.Viewer.png
[ "$(identify -format '%wx%h' "$png")" = 32x32 ] || { echo "the PNG is not 32 x 32" >&2; exit 1; }
colours=$(convert "$source_dir/mainwindow/mainicon.xpm" -unique-colors -format '%w' info:)
[ "$colours" -le 16 ] || { echo "the icon has $colours colours" >&2; exit 1; }

rsvg-convert "$source_dir/data/icons/example.quwei.Viewer.svg" -o "$scratch/svg.png"
for picture in "$source_dir/mainwindow/mainicon.xpm" "$scratch/svg.png"; do
    differing=$(compare -metric AE "$png" "$picture" null: 2>&1 || true)
    [ "$differing" = 0 ] || { echo "$picture differs from the PNG in $differing pixels" >&2; exit 1; }
done
echo "1 passed, 0 failed"
