#!/usr/bin/env bash
# The practice menu on the read-out in a real X session: a right click opens it, the keyboard
# picks four beats to the bar and then "Einstellungen merken", which the settings file shows; a
# right-button drag on the face still moves the window. KEEP=DIR keeps the picture of the open
# menu there.
source "$(dirname "$0")/session.sh" "$@"
start_session
start_program
wait_for_window
settings=$work/home/.config/ruravove/settings

# shellcheck disable=SC2046  # two numbers
open_menu() {
  xdotool mousemove --window "$id" $(middle_of picBPM) click 3
  sleep 0.5
}
keys() { xdotool key --delay 80 "$@"; sleep 0.3; }
# The screen right of and below the read-out's middle, where the menu opens, into $1.
below_readout() {
  local x y
  read -r x y _ <<<"$(geometry)"
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "160x100+$((x + picBPM_MIDDLE_X + 4))+$((y + picBPM_MIDDLE_Y + 4))" \
    +repage "$1"
}

expect "the configuration folder is untouched at start" test ! -e "$work/home/.config/ruravove"
# shellcheck disable=SC2046  # two numbers
xdotool mousemove --window "$id" $(middle_of picBPM)
sleep 0.3
below_readout "$work/closed.png"
open_menu
below_readout "$work/open.png"
[ -z "${KEEP:-}" ] || { mkdir -p "$KEEP" && cp "$work/screen.png" "$KEEP/menu.png"; }
expect "the menu opens where the read-out was right-clicked" \
  test "$(differing_pixels "$work/closed.png" "$work/open.png")" -gt 4000
keys Down Right Down Down Down Return
below_readout "$work/chosen.png"
expect_eq "a choice closes the menu" "$(differing_pixels "$work/closed.png" "$work/chosen.png")" 0
expect "nothing is written while unticked" test ! -e "$work/home/.config/ruravove"
open_menu
keys Up Return
expect "ticked, the settings are written" test -f "$settings"
expect_eq "four beats to the bar, chosen by keyboard" \
  "$(grep '^beats-per-bar=' "$settings" 2>/dev/null)" "beats-per-bar=4"

read -r x y _ <<<"$(geometry)"
drag 3 30 250 25 -30
expect_eq "a right-button drag on the face still moves the window" "$(position)" \
  "$((x + 25)) $((y - 30))"
report
