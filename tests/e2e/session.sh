# Sourced by the end-to-end tests: a private X session with openbox on a free display, the built
# program in it, the window's layout, and the probes the tests share.
# Usage: source session.sh <built program> <layout.sh of the build>
set -Eeuo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xsession.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/own-network.sh"
source "$2"

program=$1
title="Velkor's Ruravove"
app_id=io.github.velkor.ruravove
work=$(mktemp -d)
pids=()
failures=0

finish() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  xsession_stop
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND" >&2' ERR

expect_eq() {
  local what=$1 actual=$2 expected=$3
  if [ "$actual" = "$expected" ]; then
    echo "ok: $what"
  else
    echo "FAILED: $what: got '$actual', expected '$expected'"
    failures=$((failures + 1))
  fi
}

# expect <what> <command...>: the command must succeed.
expect() {
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# Ends the test with the tally; the session goes with it.
report() {
  [ "$failures" -eq 0 ] || echo "$failures check(s) failed"
  exit $((failures > 0))
}

# Usage: start_session [screen size, 1024x768 unless given]
start_session() {
  xsession_start "$@"
  mkdir -m 700 "$work/runtime" "$work/home"
  own_network_start
  pids+=("$own_network_pid")
}

# Runs the program in place of the calling (sub)shell, in the session's own network namespace
# (scripts/lib/own-network.sh), on X11 whatever the caller's Qt platform is, with the sound output $audio_driver names (SDL's silent one unless set), on the session
# bus at $bus_address (none unless set), with the options given.
exec_program() {
  in_own_network env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER="${audio_driver:-dummy}" XDG_RUNTIME_DIR="$work/runtime" \
    TMPDIR="$work" HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CONFIG_HOME="$work/home/.config" \
    DBUS_SESSION_BUS_ADDRESS="${bus_address:-unix:path=$work/no-bus}" "$program" "$@"
}

# Starts the program in the background so; its process id in $program_pid.
start_program() {
  (exec_program "$@") >>"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
}

# A PulseAudio server of the session's own, which the program plays on from now on, stopped
# when the session ends.
start_sound_server() {
  local soundserver
  soundserver=$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/soundserver.sh
  export PULSE_SERVER=unix:$work/sound/native
  "$soundserver" start "$work/sound"
  # shellcheck disable=SC2064  # the path now
  trap "\"$soundserver\" stop \"$work/sound\"; finish" EXIT
  audio_driver=pulseaudio
}

# A session bus of the session's own; its address in $session_bus.
start_session_bus() {
  dbus-daemon --session --address="unix:path=$work/bus" --nofork --nopidfile \
    --print-address=3 3>"$work/bus.address" 2>"$work/bus.log" &
  pids+=($!)
  wait_for test -s "$work/bus.address"
  session_bus=unix:path=$work/bus
}

# The shown windows of class $1 named $2. mutter 48 draws its frames in windows of a client of
# its own (mutter-x11-frames) that bear the title as well: the class tells them apart.
shown_windows() {
  local window
  for window in $(xdotool search --onlyvisible --class "^$1\$" 2>/dev/null); do
    [ "$(xdotool getwindowname "$window" 2>/dev/null)" != "$2" ] || echo "$window"
  done
}
program_windows() { shown_windows "${app_id//./\\.}" "$title"; }

# The program's window in $id, once the window manager has decorated it.
find_window() {
  id=$(program_windows | head -1)
  [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='
}
# Where each thread of process $1 stands, on standard error: for a program that does not do in
# time what it should.
program_stacks() {
  ps -L -o tid,stat,wchan:32,comm -p "$1" >&2 || true
  timeout 30 gdb -nx -batch -p "$1" -iex 'set debuginfod enabled off' \
    -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)' >&2 || true
}

# On failure it tells what there is to see: the program's windows, where each of its threads
# stands when it still runs, and what it and openbox wrote. Nothing of that may end the script
# first (set -e): xdotool fails when no window has the name.
wait_for_window() {
  wait_for find_window && return 0
  echo "no decorated window; the program $(kill -0 "$program_pid" 2>/dev/null && echo runs || echo ended)" >&2
  if xsession_socket_replaced; then
    echo "$DISPLAY's socket file is not Xvfb's any more: the program reached another X server" >&2
  fi
  local windows w searched=0
  windows=$(xdotool search --name "^$title\$" 2>/dev/null) || searched=$?
  [ -n "$windows" ] || echo "no window has the program's title (xdotool's status $searched)" >&2
  for w in $windows; do
    xwininfo -id "$w" | grep -E 'Window id|Map State' >&2 || true
    xprop -id "$w" WM_STATE _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_FRAME_EXTENTS >&2 || true
  done
  if kill -0 "$program_pid" 2>/dev/null; then program_stacks "$program_pid"; fi
  echo "the program's output:" >&2
  cat "$work/program.log" >&2 || true
  echo "openbox's output:" >&2
  cat "$xsession_dir/openbox.log" >&2 || true
  return 1
}

# The beat at a tempo, in ms: the weight's nearest position, and the swing's rate there.
beat_ms() { awk -v bpm="$1" 'BEGIN { top = int(bpm / 0.9166 + 0.5); printf "%.2f", 3.14159265 * 750000 / (36 * top) }'; }
# Succeeds when no window of the program is shown.
no_window() { [ "$(program_windows | wc -l)" = 0 ]; }
# CLOCK_MONOTONIC in ms, the clock of bench/tick_timing/record_monitor.py.
monotonic_ms() { python3 -c 'import time; print(time.clock_gettime(time.CLOCK_MONOTONIC) * 1000)'; }

windows_shown() { program_windows | wc -l; }

# The window's client area on the screen: x y width height.
geometry() {
  xwininfo -id "$id" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
position() { geometry | cut -d' ' -f1,2; }
# Succeeds once the window's client area is at "x y", at the latest after 5 seconds: the window
# manager moves the window when it gets to it, which on a loaded machine takes a while.
moves_to() {
  local deadline=$((${EPOCHREALTIME/./} + 5000000))
  until [ "$(position)" = "$1" ]; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# Usage: open_cover X Y: a 400 x 300 window titled "cover" there, its id in $cover, to see
# which of it and the program's window covers the other.
open_cover() {
  xmessage -geometry "400x300+$1+$2" -title cover "cover" 2>/dev/null &
  pids+=($!)
  cover_shown() {
    cover=$(shown_windows Xmessage cover | head -1)
    [ -n "$cover" ]
  }
  wait_for cover_shown
}
# Succeeds when the program's window is stacked above the cover.
above_cover() {
  xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk -v ours="$(printf '0x%x' "$id")" \
    -v cover="$(printf '0x%x' "$cover")" \
    '{for (i = 1; i <= NF; i++) {if ($i == ours) o = i; if ($i == cover) c = i}} END {exit !(o > c)}'
}
covered() { ! above_cover; }

net_wm_state() { xprop -id "$id" _NET_WM_STATE 2>/dev/null || true; }
is_above() { grep -q _NET_WM_STATE_ABOVE <<<"$(net_wm_state)"; }
not_above() { ! is_above; }

# Succeeds when the window manager names the program's window the active one.
is_active() {
  [ "$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '{print $NF}')" = "$(printf '0x%x' "$id")" ]
}

# Clicks with the left button at a point of the window's client area.
click_at() { xdotool mousemove --window "$id" "$1" "$2" click 1; }

# The middle of the control named $1, as "x y" in the client area.
middle_of() {
  local x=${1}_MIDDLE_X y=${1}_MIDDLE_Y
  echo "${!x} ${!y}"
}

# Clicks with the left button on the middle of the control named $1.
# shellcheck disable=SC2046  # two numbers
click_on() { click_at $(middle_of "$1"); }

# Presses button $1 at ($2, $3) in the client area, moves the pointer by ($4, $5) in ten steps
# sent at once, and releases the button.
drag() {
  local button=$1 x=$2 y=$3 dx=$4 dy=$5 steps=()
  for i in $(seq 10); do
    steps+=(mousemove_relative -- $((dx * i / 10 - dx * (i - 1) / 10)) $((dy * i / 10 - dy * (i - 1) / 10)))
  done
  xdotool mousemove --window "$id" "$x" "$y" mousedown "$button" "${steps[@]}" mouseup "$button"
  sleep 0.3
}

# Moves the pointer off the window, so no hover look or tooltip is in the pictures.
pointer_away() { xdotool mousemove 1000 750; }

# Number of pixels in which two pictures differ.
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# Writes a picture of the window to $1 once two pictures in a row are equal.
settled_picture() {
  local previous=$work/previous.png
  import -window "$id" "$previous"
  for _ in $(seq 40); do
    sleep 0.05
    import -window "$id" "$1"
    [ "$(differing_pixels "$previous" "$1")" = 0 ] && return 0
    cp "$1" "$previous"
  done
  echo "the window did not settle" >&2
  return 1
}

# Writes pictures of the window to $2 until one equals $1, for at most 5 seconds. Two equal
# pictures in a row tell nothing on a loaded machine: a starved program draws no frame between.
picture_becomes() {
  local deadline=$((${EPOCHREALTIME/./} + 5000000))
  until import -window "$id" "$2" && [ "$(differing_pixels "$1" "$2")" = 0 ]; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# Clicks STOP and expects the window back in the rest pose of $work/rest.png.
stop_and_expect_rest_pose() {
  click_on Check1  # STOP
  pointer_away
  picture_becomes "$work/rest.png" "$work/stopped.png" || true
  expect_eq "pixels that differ from the rest pose after STOP" \
    "$(differing_pixels "$work/rest.png" "$work/stopped.png")" 0
}

# Sets $ended to the exit status of process $1 if it ends within $2 seconds, else to "running"
# (and kills it, once its threads are shown and it has had 10 s more: slow, or stuck).
# shellcheck disable=SC2034  # read by the tests
end_of() {
  if ended_within "$1" "$2"; then
    ended=0
    wait "$1" || ended=$?
  else
    echo "process $1 still runs after $2 s; its threads:" >&2
    program_stacks "$1"
    if ended_within "$1" 10; then echo "it ended within 10 s more" >&2; else echo "it still runs 10 s later" >&2; fi
    kill -9 "$1"
    wait "$1" 2>/dev/null || true
    ended=running
  fi
}

# Succeeds once process $1 has ended, at the latest after $2 whole seconds.
ended_within() {
  local deadline=$((${EPOCHREALTIME/./} + $2 * 1000000))
  while kill -0 "$1" 2>/dev/null; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.01
  done
}
