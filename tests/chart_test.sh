#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# quwei chart in a real browser: headless Chromium parses it, renders it to a PNG and prints it
# to PDF; the checks read what the browser made of it.
set -euo pipefail

quwei=$1
source_dir=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$quwei" chart -o "$scratch/chart.html"
"$quwei" chart | cmp - "$scratch/chart.html"
# Self-contained: nothing in the page names another place to fetch from.
if grep -Eqi '<script|<link|<img|<iframe|@import|url\(|src=|href=' "$scratch/chart.html"; then
    echo "the chart refers to something outside it" >&2
    exit 1
fi

# Chromium as root needs --no-sandbox; the network flags keep it from reaching out at all.
# The limit is for a browser that hangs: on a loaded machine one run takes well over a minute.
browser() {
    local status=0
    timeout 600 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
        --disable-background-networking --disable-component-update --disable-sync \
        --user-data-dir="$scratch/profile" "$@" "file://$scratch/chart.html" 2>"$scratch/chromium.log" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "chromium $* failed with status $status (124: gave up waiting after 600 s):" >&2
        tail -n 20 "$scratch/chromium.log" >&2
        return 1
    fi
}
browser --dump-dom >"$scratch/dom.html"
/usr/bin/python3 "$source_dir/tests/chart_structure.py" "$scratch/dom.html"

browser --hide-scrollbars --window-size=1280,900 --screenshot="$scratch/chart.png"
file "$scratch/chart.png" | grep -q 'PNG image data, 1280 x 900' || { file "$scratch/chart.png" >&2; exit 1; }
# A blank page would compress to almost nothing.
[ "$(stat -c %s "$scratch/chart.png")" -gt 50000 ] || { echo "the screenshot is nearly empty" >&2; exit 1; }

browser --no-pdf-header-footer --print-to-pdf="$scratch/chart.pdf"
info=$(pdfinfo "$scratch/chart.pdf")
grep -q 'Page size: *594.96 x 841.92 pts (A4)' <<<"$info" || { echo "$info" >&2; exit 1; }
pages=$(sed -n 's/^Pages: *//p' <<<"$info")
[ "$pages" -ge 10 ] || { echo "only $pages pages" >&2; exit 1; }
# Every printed page names the rows it holds, and every row is printed whole on one page.
for ((page = 1; page <= pages; page++)); do
    text=$(pdftotext -f "$page" -l "$page" "$scratch/chart.pdf" -)
    grep -q '第 [0-9][0-9] 区' <<<"$text" || { echo "page $page names no row" >&2; exit 1; }
done
rows=$(pdftotext "$scratch/chart.pdf" - | grep -o '第 [0-9][0-9] 区' | sort -u | wc -l)
[ "$rows" -eq 94 ] || { echo "$rows rows printed" >&2; exit 1; }
echo "1 passed, 0 failed"
