#!/usr/bin/env bash
# Dragging the window by its face with each mouse button, also off the screen's edges, and
# pressing on controls of the face, which moves no window.
source "$(dirname "$0")/session.sh" "$@"
start_session
start_program
wait_for_window

# button, motion; the grab point (30, 250) is bare face.
while read -r button dx dy what; do
  read -r x y _ <<<"$(geometry)"
  drag "$button" 30 250 "$dx" "$dy"
  moves_to "$((x + dx)) $((y + dy))" || true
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
  moves_to "$tx $ty" || true
  sleep 0.3
  expect_eq "dragged beyond the edges to $tx $ty" "$(position)" "$tx $ty"
done <<'EDGES'
280 480 -150 -100
175 110 800 560
EDGES

# The move lands before the presses below, which must find the window where it is.
moved_from() { [ "$(position)" != "$1" ]; }
before=$(position)
xdotool windowmove "$id" 200 100
wait_for moved_from "$before"
# Controls on the face: a press on the middle of one belongs to it.
while read -r control what; do
  before=$(position)
  # shellcheck disable=SC2046  # two numbers
  drag 1 $(middle_of "$control") 40 30
  expect_eq "a drag on $what moves no window" "$(position)" "$before"
done <<'CONTROLS'
Tap TAP
picBPM the read-out
Image1 the left lamp
Picture5 the pivot patch
CONTROLS
report
