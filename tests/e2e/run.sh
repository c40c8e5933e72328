#!/usr/bin/env bash
# A run in a real X session: a second start ends at once, START and STOP by clicks leave the rest
# pose as it was, closing the window while the pendulum swings ends the program at once with
# status 0, and the program starts again afterwards.
source "$(dirname "$0")/session.sh" "$@"
start_session
start_program
first=$program_pid
wait_for_window

start_program
end_of "$program_pid" 1
expect_eq "a second start ends within a second, status" "$ended" 0
expect_eq "windows shown" "$(windows_shown)" 1

pointer_away
settled_picture "$work/rest.png"
click_on Check1  # START
sleep 1
pointer_away
import -window "$id" "$work/swinging.png"
expect "the pendulum swings" test "$(differing_pixels "$work/rest.png" "$work/swinging.png")" -gt 0
stop_and_expect_rest_pose

click_on Check1  # START
sleep 1
expect_eq "the window has the keyboard, so alt+F4 reaches the window manager" \
  "$(xdotool getactivewindow)" "$id"
xdotool key alt+F4
end_of "$first" 1
expect_eq "closing while it swings ends the program within a second, status" "$ended" 0

start_program
expect "a third start shows the window" wait_for_window
expect_eq "it runs" "$(kill -0 "$program_pid" && echo running)" running
report
