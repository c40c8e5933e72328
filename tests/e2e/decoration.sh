#!/usr/bin/env bash
# The window's decoration and stacking in a real X session: title, fixed client size, no taskbar
# entry, no way to minimise it, and "above" following the tick box without re-mapping the window.
source "$(dirname "$0")/session.sh" "$@"
start_session
start_program
wait_for_window

expect_eq "title" "$(xdotool getwindowname "$id")" "$title"
read -r x y width height <<<"$(geometry)"
expect_eq "client size" "$width $height" "$CLIENT_WIDTH $CLIENT_HEIGHT"
xdotool windowsize "$id" 400 600
sleep 0.3
expect_eq "client size after a resize request" "$(geometry | cut -d' ' -f3,4)" \
  "$CLIENT_WIDTH $CLIENT_HEIGHT"

expect "in no taskbar" grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$(net_wm_state)"
actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
for action in CLOSE MOVE; do
  expect "the window manager offers $action" grep -q "_NET_WM_ACTION_$action" <<<"$actions"
done
lacks() { ! grep -q "$1" <<<"$2"; }
for action in MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT FULLSCREEN RESIZE; do
  expect "the window manager offers no $action" lacks "_NET_WM_ACTION_$action" "$actions"
done
xdotool windowminimize "$id"
sleep 0.3
expect "still shown after a request to minimise it" \
  grep -q IsViewable <<<"$(xwininfo -id "$id")"

# A window that the program's window overlaps, to see which of the two the other covers.
open_cover $((x + 100)) $((y + 100))
raise_cover() { xdotool windowactivate --sync "$cover" 2>/dev/null || true; sleep 0.2; }

# Every map, unmap and move of the window from here on.
stdbuf -oL xev -id "$id" -event structure >"$work/structure.log" &
pids+=($!)
sleep 0.2

expect "above from the start" is_above
raise_cover
expect "the cover cannot cover it" above_cover

click_on Check2  # untick it
expect "not above after unticking" wait_for not_above
raise_cover
expect "the cover covers it after unticking" covered

click_on Check2  # tick it again
expect "above after ticking again" wait_for is_above
raise_cover
expect "the cover cannot cover it after ticking again" above_cover

expect_eq "the same window all along" "$(xdotool search --onlyvisible --name "^$title\$")" "$id"
expect_eq "never unmapped" "$(grep -c UnmapNotify "$work/structure.log" || true)" 0
expect_eq "at the same place" "$(geometry)" "$x $y $CLIENT_WIDTH $CLIENT_HEIGHT"
expect "still a toolbar" grep -q TOOLBAR <<<"$(xprop -id "$id" _NET_WM_WINDOW_TYPE)"
report
