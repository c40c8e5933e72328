#!/usr/bin/env bash
# A sound server with no sink (a headless one, or one whose last device went): START with no
# sink, the sink taken away mid-swing, and START after that all leave the program swinging in
# silence, and its stream comes back once a sink does.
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

sink off
silent_and_swinging "the sink gone mid-swing"
click_on Check1  # STOP
sleep 0.3
click_on Check1  # START
silent_and_swinging "START after the sink went"
sink on
expect "the sink back gets the ticks" wait_for has_stream

xdotool windowactivate --sync "$id" key alt+F4
end_of "$program_pid" 1
expect_eq "closing ends the program, status" "$ended" 0
report
