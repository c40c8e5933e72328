#!/usr/bin/env bash
# The launcher's startup notification on X11, as GNOME Shell and KDE's launchers use it, under
# openbox or KDE's KWin on Xvfb, or under headless mutter through XWayland (the window manager
# named last):
# the first start ties its window to the launch (_NET_STARTUP_ID) and ends the launch's busy
# feedback ("remove: ID=..." to the root window) once its window is shown; a second start
# brings the covered window forward at the time its own launch gives, ties the window to that
# launch and ends it too. Under mutter, which prevents focus stealing, a launch from before the
# user's last click elsewhere raises nothing. Ids that are odd, too long or not UTF-8 end in
# the plain raise and never harm the running program. Under mutter the program then runs as a
# Wayland client too: a second start hands its activation token over, which the running
# program gives mutter (its protocol log), and mutter activates the window for a token that a
# launcher announced after another window took the focus, and for no other.
# Usage: startup_id.sh <built program> <layout.sh> <startup_info client> openbox|kwin|mutter
here=$(dirname "$0")
startup_info=$3
window_manager=$4
if [ "$window_manager" = mutter ]; then
  source "$here/mutter_session.sh" "$@"
  MUTTER_ENV=WAYLAND_DEBUG=server mutter_start 1280x800@60
  mkdir -m 700 "$work/runtime"
  # A click on the screen, as the user's: mutter records its time as the user's last.
  click_screen() {
    mutter_input move "$1" "$2"
    mutter_input press 1
    mutter_input release 1
  }
else
  source "$here/session.sh" "$@"
  start_session
  click_screen() { xdotool mousemove "$1" "$2" click 1; }
  if [ "$window_manager" = kwin ]; then
    # KWin takes the session over from openbox, with its settings in a home of the test.
    mkdir -m 700 "$work/kwin"
    HOME="$work/kwin" XDG_RUNTIME_DIR="$work/kwin" XDG_CONFIG_HOME="$work/kwin/.config" \
      QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
      kwin_x11 --replace >"$work/kwin.log" 2>&1 &
    pids+=($!)
    kwin_manages() {
      grep -q '"KWin"' <<<"$(xprop -id "$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')" \
        _NET_WM_NAME 2>/dev/null || true)"
    }
    wait_for kwin_manages
    wait_for xsession_decorates_a_window
  fi
fi

"$startup_info" watch >"$work/startup.log" &
pids+=($!)
wait_for grep -q '^ready$' "$work/startup.log"
# A launch as a launcher starts it: a unique id with the X server's time of the user's click.
launch() { echo "ruravove-e2e-$1_TIME$("$startup_info" now)"; }
# The program's window's startup id, as xprop reads it, in quotes.
startup_id() { xprop -id "$id" _NET_STARTUP_ID | sed -n 's/^_NET_STARTUP_ID(UTF8_STRING) = //p'; }
# Succeeds once the root window got the message $1, at the latest after 5 seconds.
announced() {
  local deadline=$((${EPOCHREALTIME/./} + 5000000))
  until grep -Fxq -- "$1" "$work/startup.log"; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
# The second start, with the startup id $1 and the options after it; its status in $status.
second() {
  local launch=$1
  shift
  status=0
  (DESKTOP_STARTUP_ID=$launch exec_program "$@") >>"$work/second.log" 2>&1 || status=$?
}
click_client() {
  read -r cx cy _ <<<"$(geometry)"
  click_screen $((cx + $1)) $((cy + $2))
}

first_launch=$(launch first)
(DESKTOP_STARTUP_ID=$first_launch exec_program) >>"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_for_window
expect_eq "the first window is tied to its launch" "$(startup_id)" "\"$first_launch\""
expect "the first start ends its launch" announced "remove: ID=$first_launch"

# shellcheck disable=SC2046  # two numbers
click_client $(middle_of Check2)  # off: the window may be covered now
expect "the tick box unticked" wait_for not_above
open_cover 0 0
sleep 0.3
before_click=$("$startup_info" now)
# The user's click on the other window, beside the program's.
click_screen 40 150
expect "a click on the other window covers the program's" wait_for covered

if [ "$window_manager" = mutter ]; then
  stale_launch="ruravove-e2e-stale_TIME$before_click"
  second "$stale_launch"
  expect_eq "a launch from before the click: status" "$status" 0
  expect "it is ended" announced "remove: ID=$stale_launch"
  sleep 0.5
  expect "mutter keeps the other window above for a launch from before the click" covered
fi

second_launch=$(launch second)
second "$second_launch"
expect_eq "a second start with its launch: status" "$status" 0
expect "it raises the program's window above the other" wait_for above_cover
expect "it makes the program's window the active one" wait_for is_active
expect_eq "the window is tied to the second launch" "$(startup_id)" "\"$second_launch\""
expect "the second launch is ended" announced "remove: ID=$second_launch"

cover_again() {
  click_screen 40 150
  wait_for covered
}

# Options alone change the running copy and leave its window where it is: the second start
# ends its launch itself.
cover_again
toggle_launch=$(launch toggle)
second "$toggle_launch" --toggle
expect_eq "--toggle with its launch: status" "$status" 0
expect "--toggle: the launch is ended" announced "remove: ID=$toggle_launch"
expect "--toggle: the other window stays above" covered
# A running copy that does not answer: the second start gives up, its launch
# ended all the same.
kill -STOP "$program_pid"
hung_launch=$(launch hung)
second "$hung_launch" --toggle
kill -CONT "$program_pid"
expect_eq "beside a hung first: status" "$status" 1
expect "beside a hung first: the launch is ended" announced "remove: ID=$hung_launch"

# Odd ids: each launch is ended with its spaces, quotes and backslashes escaped, and the window
# comes forward each time; unusable ones change nothing and are not announced.
odd='with "quotes" and a \ backslash'
cover_again
second "$odd"
expect "an id without a time: its launch is ended, escaped" \
  announced 'remove: ID=with\ \"quotes\"\ and\ a\ \\\ backslash'
expect_eq "an id without a time: the window is tied to it" "$(startup_id)" \
  '"with \"quotes\" and a \\ backslash"'
if [ "$window_manager" = openbox ]; then
  expect "an id without a time: the window comes forward as without one" wait_for above_cover
fi
cover_again
utf8_launch="ruravove-e2e-übung-♩_TIME$("$startup_info" now)"
second "$utf8_launch"
expect "a non-ASCII id: its launch is ended" announced "remove: ID=$utf8_launch"
expect "a non-ASCII id: the window comes forward" wait_for above_cover
expect_eq "a non-ASCII id: the window is tied to it" "$(LC_ALL=C.UTF-8 startup_id)" \
  "\"$utf8_launch\""

tied_to=$(startup_id)
too_long="ruravove-e2e-$(printf 'x%.0s' $(seq 1100))_TIME$("$startup_info" now)"
for bad in "$too_long" $'ruravove-e2e-\xff\xfe_TIME12' $'ruravove-e2e-line\nbreak_TIME12'; do
  second "$bad"
  expect_eq "an unusable id (${#bad} bytes): status" "$status" 0
done
sleep 0.5
expect "unusable ids: the program runs on" kill -0 "$program_pid"
expect_eq "unusable ids: the window stays tied to the last usable launch" "$(startup_id)" "$tied_to"
expect_eq "unusable ids: no launch is ended for them" \
  "$(grep -c -e 'xxxxxxxxxx' -e 'line' -e 'break' "$work/startup.log" || true)" 0
expect_eq "one window throughout" "$(windows_shown)" 1
ended_once() { [ "$(grep -Fxc -- "remove: ID=$1" "$work/startup.log")" = 1 ]; }
for launch in "$first_launch" "$second_launch" "$toggle_launch" "$hung_launch"; do
  expect "each launch is ended once: ${launch%_TIME*}" ended_once "$launch"
done

if [ "$window_manager" = mutter ]; then
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  wait_for no_window
  # The program as a Wayland client; the second starts hand their tokens to it.
  wayland_program() {
    in_own_network env -u DISPLAY QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
      SDL_AUDIODRIVER=dummy TMPDIR="$work" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
      DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" "$program" "$@"
  }
  (wayland_program) >>"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
  wayland_window() { grep -q 'xdg_toplevel[@#][0-9]*\.set_app_id("io.github.velkor.ruravove")' \
    "$mutter_dir/mutter.log"; }
  # The X11 window keeps the focus while XWayland names it the active one; a Wayland window
  # taking the focus leaves XWayland none.
  x11_active() { xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}'; }
  wayland_focused() { [ "$(x11_active)" = 0x0 ]; }
  # mutter gives the new window the focus once it is shown.
  wait_for wayland_window
  wait_for wayland_focused
  cover_active() { [ "$(x11_active)" = "$(printf '0x%x' "$cover")" ]; }
  # As a pager asks: mutter places the Wayland window where it likes, over the cover at times.
  activate_cover() { xdotool windowactivate "$cover" 2>/dev/null && cover_active; }
  # A second start with the token $1; succeeds once the running program has handed it to
  # mutter, which it does from its event loop after it has answered.
  handed_to_mutter() {
    grep -q "xdg_activation_v1[@#][0-9]*\.activate(\"$1\", wl_surface[@#]" "$mutter_dir/mutter.log"
  }
  activates() {
    (XDG_ACTIVATION_TOKEN=$1 DESKTOP_STARTUP_ID=$1 wayland_program) >>"$work/second.log" 2>&1
    wait_for handed_to_mutter "$1"
  }
  expect "Wayland: the other window has the focus" wait_for activate_cover
  unknown=$(launch unannounced)
  expect "Wayland: a token that no launcher announced reaches mutter" activates "$unknown"
  sleep 0.5
  expect "Wayland: mutter activates nothing for it" cover_active
  announced_token=$(launch announced)
  "$startup_info" send "new: ID=$announced_token NAME=ruravove SCREEN=0"
  expect "Wayland: the token of a launch announced since reaches mutter" activates "$announced_token"
  expect "Wayland: mutter activates the program's window for it" wait_for wayland_focused
fi

if [ "$failures" -gt 0 ]; then
  cat "$work/startup.log" "$work/program.log" "$work/second.log"
fi
report
