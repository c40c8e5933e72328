#!/usr/bin/env bash
# A second start while the program runs, on a session bus of the test's own and without one
# (through the lock's socket): `--tempo=90` changes the recorded ticks from 120 to 90 BPM at the
# next beat and ends with status 0 within half a second; `--toggle` stops and starts the swing;
# a start without options raises the window from under another; and a second start while the
# first hangs or closes ends within 2 s and never shows a second window.
source "$(dirname "$0")/session.sh" "$@"
here=$(cd "$(dirname "$0")" && pwd)
start_session

start_sound_server
start_session_bus

# The second start, in the first's environment; its status in $status, its time in $took_ms.
second() {
  local start=${EPOCHREALTIME/./}
  status=0
  (exec_program "$@") >>"$work/second.log" 2>&1 || status=$?
  took_ms=$(((${EPOCHREALTIME/./} - start) / 1000))
}
windows_of() { { xdotool search --onlyvisible --pid "$1" --name "^$title\$" 2>/dev/null || true; } | wc -l; }

swinging() {
  import -window "$id" "$work/a.png"
  sleep 0.2
  import -window "$id" "$work/b.png"
  [ "$(differing_pixels "$work/a.png" "$work/b.png")" -gt 0 ]
}
standing() { settled_picture "$work/standing.png" && ! swinging; }

# The ticks around `--tempo=90` given while swinging at 120: every interval before the change
# the beat of 120 BPM, every one after it that of 90 BPM, each on the weight's nearest position
# (within 3 ms), and the change on the first beat after the command, or the one after that when
# the command came within the hand-over of a beat. The recording may begin inside a tick.
tempo_change() {
  python3 "$here/../../bench/tick_timing/record_monitor.py" ticks.monitor 6 "$work/ticks.wav" \
    >"$work/first_frame" &
  local recorder=$!
  sleep 2.5
  local at
  at=$(monotonic_ms)
  second --tempo=90
  expect_eq "$1: --tempo=90 while swinging: status" "$status" 0
  expect "$1: --tempo=90 ends within 0.5 s (took $took_ms ms)" test "$took_ms" -lt 500
  wait "$recorder"
  python3 "$here/tick_instants.py" "$work/ticks.wav" "$(cat "$work/first_frame")" >"$work/ticks"
  local verdict
  verdict=$(awk -v at="$at" -v old_ms="$(beat_ms 120)" -v new_ms="$(beat_ms 90)" '
    function near(d, ms) { return d > ms - 3 && d < ms + 3 }
    NR > 2 { d = $1 - last
             if (near(d, old_ms)) { if (changed) bad = bad " " d " after the change at " last; else old++ }
             else if (near(d, new_ms)) { if (!changed) { changed = last } new++ }
             else bad = bad " " d " at " last }
    { last = $1 }
    END { late = changed - at
          if (bad != "" || old < 2 || new < 2 || late < 0 || late > 600)
            printf "old %d new %d change %.0f ms after the command; odd intervals:%s", old, new, late, bad
          else print "ok" }' "$work/ticks")
  expect_eq "$1: the ticks go from 120 to 90 BPM at the next beat" "$verdict" ok
}

toggle() {
  second --toggle
  expect_eq "$1: --toggle: status" "$status" 0
  expect "$1: --toggle stops the swing" wait_for standing
  second --toggle
  expect "$1: a second --toggle starts it again" wait_for swinging
}

# The program's window is the topmost of the stacking order.
on_top() {
  [ "$(xprop -root _NET_CLIENT_LIST_STACKING | awk '{print $NF}')" = "$(printf '0x%x' "$id")" ]
}
not_on_top() { ! on_top; }
raise_from_under() {
  click_on Check2  # off: the window may be covered now
  xmessage -title cover -geometry 600x700+0+0 cover &
  local cover=$!
  wait_for sh -c "xdotool search --name '^cover\$' >/dev/null"
  xdotool windowactivate --sync "$(xdotool search --name '^cover$' | head -1)"
  expect "$1: another window covers the program's" wait_for not_on_top
  second
  expect_eq "$1: a plain second start: status" "$status" 0
  expect "$1: it raises the program's window" wait_for on_top
  kill "$cover"
  click_on Check2  # on again
}

# Starts the first copy, swinging at 120 from its command line.
first() {
  start_program --start
  wait_for_window
  expect "$1: the first start's --start swings" wait_for swinging
}

bus_address=$session_bus
first "on the bus"
expect "the first owns its name on the bus" \
  sh -c "DBUS_SESSION_BUS_ADDRESS=$bus_address gdbus call --session -d org.freedesktop.DBus \
    -o /org/freedesktop/DBus -m org.freedesktop.DBus.GetNameOwner io.github.velkor.ruravove >/dev/null"
tempo_change "on the bus"
toggle "on the bus"
raise_from_under "on the bus"
second --tempo=300
expect_eq "a bad value: status" "$status" 2
expect_eq "one window throughout" "$(windows_shown)" 1

# A first that hangs: the second gives up within 2 s and shows no window of its own.
kill -STOP "$program_pid"
second --toggle
kill -CONT "$program_pid"
expect_eq "beside a hung first: status" "$status" 1
expect "beside a hung first: it gives up within 2 s (took $took_ms ms)" test "$took_ms" -le 2300
expect_eq "beside a hung first: one window" "$(windows_shown)" 1

# A second start while the first closes: it hands over, or it becomes the first once the lock
# is free, within 2 s either way.
xdotool windowactivate --sync "$id" key alt+F4
(exec_program --tempo=90) >>"$work/second.log" 2>&1 &
closing_second=$!
pids+=("$closing_second")
sleep 2.3
if kill -0 "$closing_second" 2>/dev/null; then
  second_is_first() { [ "$(windows_of "$closing_second")" = 1 ]; }
  expect "while the first closes: the second start is the first now, with the only window" \
    wait_for second_is_first
  expect_eq "while the first closes: one window" "$(windows_shown)" 1
  kill "$closing_second"
else
  wait "$closing_second" && status=0 || status=$?
  expect_eq "while the first closes: the second start hands over, status" "$status" 0
fi
wait "$program_pid" 2>/dev/null || true
wait "$closing_second" 2>/dev/null || true
expect "no window is left" wait_for no_window

bus_address=
first "without a bus"
tempo_change "without a bus"
toggle "without a bus"
raise_from_under "without a bus"
report
