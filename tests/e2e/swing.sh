#!/usr/bin/env bash
# The face while the pendulum swings, in a real X session: below the weight only one rod crosses
# the black face, also just after another window covered the face and went away, and STOP
# brings back the rest pose pixel for pixel.
source "$(dirname "$0")/session.sh" "$@"
start_session
start_program
wait_for_window

# The most pixels that are not black in one row between the case's posts, below the weight and
# above the pivot, where only the rod crosses the black face.
widest_row() {
  convert "$1" -crop 126x131+90+190 txt:- |
    awk -F'[,:]' '!/^#/ && !/#000000/ {n[$2]++} END {m = 0; for (r in n) if (n[r] > m) m = n[r]; print m}'
}

cover_gone() { ! xdotool search --onlyvisible --name '^xmessage$' >/dev/null 2>&1; }

pointer_away
settled_picture "$work/rest.png"
rest=$(widest_row "$work/rest.png")
expect "the rod at rest crosses the rows" test "$rest" -ge 5

click_on Check1  # START
sleep 1
pointer_away
import -window "$id" "$work/swinging.png"
expect "the pendulum swings" test "$(differing_pixels "$work/rest.png" "$work/swinging.png")" -gt 0
# A leaning rod crosses a row on a pixel more than an upright one.
expect "one rod while swinging" test "$(widest_row "$work/swinging.png")" -le $((rest + 1))

# What the screen got straight from the face's image, Qt has not painted: an expose that showed
# Qt's own picture would leave pieces of older rods until the rod passes them again, so each
# picture is taken as soon as the cover is gone, at five moments of the swing.
click_on Check2  # not on top, so that another window can cover it
pointer_away
read -r x y _ < <(geometry)
for i in 1 2 3 4 5; do
  xmessage -geometry 300x400+"$x"+"$y" "covers the face" 2>/dev/null &
  cover=$!
  pids+=("$cover")
  sleep 0.$((i + 2))
  kill "$cover"
  wait "$cover" 2>/dev/null || true
  wait_for cover_gone
  sleep 0.1  # a few passes, for the program to take the expose
  import -window "$id" "$work/exposed$i.png"
  expect "one rod just after the face was covered, $i" \
    test "$(widest_row "$work/exposed$i.png")" -le $((rest + 1))
done
click_on Check2  # on top again, as at the start

stop_and_expect_rest_pose
report
