#!/usr/bin/env bash
# A sound server with no sink (a headless one, or one whose last device went): START with no
# sink, the sink taken away mid-swing, and START after that all leave the program swinging in
# silence, and the ticks come back on the beat once a sink does.
source "$(dirname "$0")/session.sh" "$@"
start_session

soundserver=$(dirname "$0")/../../scripts/lib/soundserver.sh
export PULSE_SERVER=unix:$work/sound/native
"$soundserver" start "$work/sound"
stop_sound() { "$soundserver" stop "$work/sound"; }
trap 'stop_sound; finish' EXIT
sink() { "$soundserver" sink "$work/sound" "$1"; }

audio_driver=pulseaudio
streams() { pactl list short sink-inputs 2>/dev/null | wc -l; }
has_stream() { [ "$(streams)" -gt 0 ]; }
running() { kill -0 "$program_pid" 2>/dev/null; }
# Succeeds when two pictures of the window taken apart differ: the pendulum is moving.
swinging() {
  import -window "$id" "$work/a.png"
  sleep 0.2
  import -window "$id" "$work/b.png"
  [ "$(differing_pixels "$work/a.png" "$work/b.png")" -gt 0 ]
}
here=$(cd "$(dirname "$0")" && pwd)
# What a sink that comes hears: 4 s of ticks, every interval the start-up beat (within 3 ms),
# none held from before the sink came and played late. The recording may begin inside a tick.
on_the_beat() {
  local first_frame
  first_frame=$(python3 "$here/../../bench/tick_timing/record_monitor.py" ticks.monitor 4 \
    "$work/ticks.wav")
  python3 "$here/tick_instants.py" "$work/ticks.wav" "$first_frame" >"$work/ticks"
  awk -v ms="$(beat_ms 120)" '
    NR > 2 { d = $1 - last; if (d > ms - 3 && d < ms + 3) good++; else bad = bad " " d }
    { last = $1 }
    END { if (bad != "" || good < 5) printf "%d on the beat, odd intervals:%s", good, bad
          else print "ok" }' "$work/ticks"
}

# Past the player's first opening and a retry a second later.
silent_and_swinging() {
  sleep 1.5
  expect "$1: the program runs" running
  # A window gone with its program would hold the picture taking up.
  expect "$1: the pendulum swings" eval 'running && swinging'
  expect_eq "$1: streams" "$(streams)" 0
}

sink off
start_program
wait_for_window
click_on Check1  # START
silent_and_swinging "START with no sink"
sink on
expect "a sink that comes gets the ticks" wait_for has_stream
expect_eq "a sink that comes: the ticks" "$(on_the_beat)" ok

sink off
silent_and_swinging "the sink gone mid-swing"
click_on Check1  # STOP
sleep 0.3
click_on Check1  # START
silent_and_swinging "START after the sink went"
sink on
expect "the sink back gets the ticks" wait_for has_stream
expect_eq "the sink back: the ticks" "$(on_the_beat)" ok

xdotool windowactivate --sync "$id" key alt+F4
end_of "$program_pid" 1
expect_eq "closing ends the program, status" "$ended" 0
report
