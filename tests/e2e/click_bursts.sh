#!/usr/bin/env bash
# Bursts of 50 clicks on START/STOP 2 ms apart, through XTest: every click the X server hands the
# window runs START/STOP once, so each burst, an even number of clicks, ends at rest. The window
# manager goes once the window is up: openbox takes the clicks on a client window with a grab of
# its own and now and then keeps a whole click to itself under such a burst (a bare Xlib window
# loses them too), which would say nothing about the program.
source "$(dirname "$0")/session.sh" "$@"
start_session
start_program
wait_for_window
kill "${xsession_pids[1]}"  # openbox; its frame goes, the window stays where it was
wait "${xsession_pids[1]}" 2>/dev/null || true
unset 'xsession_pids[1]'
wait_for xdotool search --onlyvisible --name "^$title\$" >/dev/null
id=$(xdotool search --onlyvisible --name "^$title\$" | head -1)
pointer_away

# "running" while Check1 is red, as it is while the pendulum swings.
state() {
  local pixel
  pixel=$(import -window "$id" -depth 8 -crop "1x1+$((Check1_X + 6))+$((Check1_Y + 6))" txt:- | tail -1)
  if grep -q '#FF0000' <<<"$pixel"; then echo running; else echo stopped; fi
}
expect_eq "at rest before the bursts" "$(state)" stopped

bursts=8 wrong=0
for burst in $(seq "$bursts"); do
  # shellcheck disable=SC2046  # two numbers
  xdotool mousemove --window "$id" $(middle_of Check1) click --repeat 50 --delay 2 1
  pointer_away
  sleep 1
  if [ "$(state)" = running ]; then
    wrong=$((wrong + 1))
    click_on Check1  # STOP, for the next burst
    pointer_away
    sleep 0.5
  fi
done
echo "bursts that ended swinging: $wrong of $bursts"
expect_eq "bursts of 50 clicks 2 ms apart that ended swinging" "$wrong" 0
report
