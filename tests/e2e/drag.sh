#!/usr/bin/env bash
# Dragging the window by its face with each mouse button, also off the screen's edges, and
# pressing on controls of the face, which moves no window.
source "$(dirname "$0")/session.sh" "$1"
start_session
start_program
wait_for_window

# button, motion; the grab point (30, 250) is bare face.
while read -r button dx dy what; do
  read -r x y _ <<<"$(geometry)"
  drag "$button" 30 250 "$dx" "$dy"
  expect_eq "a $what drag moves the window with the pointer" "$(position)" "$((x + dx)) $((y + dy))"
done <<'DRAGS'
1 37 23 left
2 -60 41 middle
3 25 -30 right
DRAGS

# Past the screen's edges (1024 x 768), the grabbed point still on it; and it stays there.
while read -r gx gy tx ty; do
  read -r x y _ <<<"$(geometry)"
  drag 1 "$gx" "$gy" $((tx - x)) $((ty - y))
  sleep 0.3
  expect_eq "dragged beyond the edges to $tx $ty" "$(position)" "$tx $ty"
done <<'EDGES'
280 480 -150 -100
175 110 800 560
EDGES

xdotool windowmove "$id" 200 100
# Controls on the face: a press there belongs to them.
while read -r px py what; do
  before=$(position)
  drag 1 "$px" "$py" 40 30
  expect_eq "a drag on $what moves no window" "$(position)" "$before"
done <<'CONTROLS'
206 436 TAP
155 384 the read-out
100 383 the left lamp
120 352 the pivot patch
CONTROLS
report
