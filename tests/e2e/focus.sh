#!/usr/bin/env bash
# The keyboard focus in a real X session: the window is active once shown, without a click, so
# keys reach it and tooltips show; it stays active when the tick box switches "above" off and on.
source "$(dirname "$0")/session.sh" "$1"
start_session
start_program
wait_for_window

expect "active once shown" wait_for is_active

tooltip_shown() {
  local window
  for window in $(xdotool search --onlyvisible --class ruravove 2>/dev/null); do
    grep -q _NET_WM_WINDOW_TYPE_TOOLTIP <<<"$(xprop -id "$window" _NET_WM_WINDOW_TYPE)" && return 0
  done
  return 1
}
xdotool mousemove --window "$id" 256 49
expect "resting the pointer on the tick box shows its tooltip" wait_for tooltip_shown
pointer_away

# The focus starts on the first control of the focus order; the tick box is the last, one step
# back from it.
xdotool key shift+Tab space
expect "the keyboard unticks the tick box" wait_for not_above
expect "active after unticking" is_active
xdotool key space
expect "the keyboard ticks it again" wait_for is_above
expect "active after ticking again" is_active

click_at 256 49
expect "a click unticks it" wait_for not_above
expect "active after a click on it" is_active
click_at 256 49
expect "a click ticks it again" wait_for is_above
expect "active after another click" is_active
report
