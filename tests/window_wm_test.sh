#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program under a real window manager (run under tests/run-in-xvfb.sh --openbox), driven
# from outside as a user would: a drag of the frame and a maximise leave the size alone, a message
# box is centred with its frame and keeps the main window's buttons from doing anything, and
# closing from the window manager ends the program with status 0.
set -euo pipefail
# shellcheck source=support/wait.sh
. "$(dirname "${BASH_SOURCE[0]}")/support/wait.sh"

viewer=$1
title='汉字内码－区位码查看器'
failed=0
fail() {
    echo "$*" >&2
    failed=$((failed + 1))
}

"$viewer" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout "$patience_seconds" xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) ||
    { echo "gave up waiting for the window to show (${patience_seconds} s)" >&2; exit 1; }

# The client's corner and size, as the X server has them.
corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "," y }'; }
size() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.* = //; s/ //g'; }
# Where what is tested is that nothing happens (a refused resize, clicks a modal box holds back),
# there is no event to wait for: a pause in which the window manager and the program would have
# acted is all a test can give.
settle() { sleep 0.5; }

# The program moves the window by its frame once it learns of it, a little after it shows.
at_its_place() { [ "$(corner "$window")" = "360,137" ]; }
wait_until "the client to sit at 360,137" at_its_place || true
[ "$(extents "$window")" = "1,1,20,1" ] || fail "openbox gave the frame $(extents "$window")"
[ "$(corner "$window")" = "360,137" ] || fail "the client sits at $(corner "$window"), not 360,137 inside a frame at 359,117"

# A drag of the frame's bottom-right pixel, in steps, as a hand would.
IFS=, read -r x y <<<"$(corner "$window")"
frame_right=$((x + 297)) frame_bottom=$((y + 383))
xdotool mousemove "$frame_right" "$frame_bottom" mousedown 1
for step in 10 40 80 120; do
    xdotool mousemove $((frame_right + step)) $((frame_bottom + step))
    sleep 0.05
done
xdotool mouseup 1
settle
[ "$(size "$window")" = "297x383" ] || fail "a drag of the frame made it $(size "$window")"

wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
settle
[ "$(size "$window")" = "297x383" ] || fail "a maximise made it $(size "$window")"
wmctrl -i -r "$window" -b remove,maximized_vert,maximized_horz
settle

# A bad decimal opens one box; while it is open, clicks on the main window's buttons (each of
# which, with its fields empty, would open a box of its own) do nothing.
IFS=, read -r x y <<<"$(corner "$window")"
xdotool mousemove $((x + 160 + 46 + 30)) $((y + 112 + 20 + 10)) click 1 # Edit7, 十进
xdotool type x
xdotool mousemove $((x + 160 + 5 + 27)) $((y + 112 + 70 + 10)) click 1 # Button4, 十转换
box_title_pattern="^汉字内码－区位码查看器\\(Quimbrel\\)\$"
boxes=$(timeout "$patience_seconds" xdotool search --sync --onlyvisible --name "$box_title_pattern" || true)
[ "$(wc -w <<<"$boxes")" -eq 1 ] || fail "the bad decimal opened $(wc -w <<<"$boxes") boxes"
box=$(head -n 1 <<<"$boxes")
# Twice the centre of the box with its frame, against the screen's, 1024 x 768; within 2 px.
box_centre() {
    local bx by bw bh left right top bottom
    IFS=, read -r bx by <<<"$(corner "$box")"
    IFS=x read -r bw bh <<<"$(size "$box")"
    IFS=, read -r left right top bottom <<<"$(extents "$box")"
    echo "$(((bx - left) * 2 + left + bw + right)),$(((by - top) * 2 + top + bh + bottom))"
}
box_centred() {
    local cx cy
    IFS=, read -r cx cy <<<"$(box_centre)"
    [ "$((cx - 1024))" -ge -2 ] && [ "$((cx - 1024))" -le 2 ] && [ "$((cy - 768))" -ge -2 ] && [ "$((cy - 768))" -le 2 ]
}
if [ -n "$box" ]; then
    wait_until "the box to be centred with its frame" box_centred ||
        fail "the box with its frame is centred at $(box_centre | awk -F, '{ print $1 / 2 "," $2 / 2 }'), not 512,384"
fi
for button in "$((15 + 10 + 50)),$((8 + 70 + 10))" "$((159 + 10 + 50)),$((8 + 70 + 10))" "$((16 + 10 + 50)),$((112 + 70 + 10))" \
    "$((16 + 82 + 50)),$((216 + 65 + 10))"; do
    IFS=, read -r dx dy <<<"$button"
    xdotool mousemove $((x + dx)) $((y + dy)) click 1
done
settle
boxes=$(xdotool search --onlyvisible --name "$box_title_pattern" || true)
[ "$(wc -w <<<"$boxes")" -eq 1 ] || fail "clicks on the main window while the box was open gave $(wc -w <<<"$boxes") boxes"
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
no_box() { [ -z "$(xdotool search --onlyvisible --name "$box_title_pattern" || true)" ]; }
wait_until "the box to close after Return" no_box || fail "the box stayed open after Return"
settle
boxes=$(xdotool search --onlyvisible --name "$box_title_pattern" || true)
[ -z "$boxes" ] || fail "after the box was dismissed, $(wc -w <<<"$boxes") more opened: the clicks were only held back"

# Closing from the window manager, as its close button does.
wmctrl -i -c "$window"
status=0
timeout "$patience_seconds" tail --pid="$pid" -f /dev/null || fail "the program did not end when the window manager closed it"
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
trap - EXIT

echo "$((6 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
