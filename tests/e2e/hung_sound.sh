#!/usr/bin/env bash
# A sound server that stops answering: held up for 5 s and continued, stopped in the middle of
# a run, and stopped before the program starts, the pendulum swings on, and closing the window
# ends the program within a second with status 0 and frees the lock for the next start.
source "$(dirname "$0")/session.sh" "$@"
start_session

soundserver=$(dirname "$0")/../../scripts/lib/soundserver.sh
export PULSE_SERVER=unix:$work/sound/native
"$soundserver" start "$work/sound"
server=$(cat "$work/sound/server.pid")
stop_sound() { "$soundserver" stop "$work/sound"; }
trap 'stop_sound; finish' EXIT

audio_driver=pulseaudio
start_on_pulse() {
  start_program
  wait_for_window
}
streams() { pactl list short sink-inputs 2>/dev/null | wc -l; }
has_stream() { [ "$(streams)" -gt 0 ]; }
# Succeeds when two pictures of the window taken apart differ: the pendulum is moving.
swinging() {
  import -window "$id" "$work/a.png"
  sleep 0.2
  import -window "$id" "$work/b.png"
  [ "$(differing_pixels "$work/a.png" "$work/b.png")" -gt 0 ]
}
close_within_a_second() {
  xdotool windowactivate --sync "$id" key alt+F4
  end_of "$program_pid" 1
  expect_eq "$1: closing ends the program within a second, status" "$ended" 0
}

# The face's longest still moment over $1 seconds, and when it began, in ms: pictures taken
# back to back, and the longest time from one picture to the first that differs from it.
longest_still() {
  local until=$((${EPOCHREALTIME/./} + $1 * 1000000)) now
  while now=${EPOCHREALTIME/./} && [ "$now" -lt "$until" ]; do
    import -window "$id" "$work/still.ppm"
    echo "$now $(md5sum <"$work/still.ppm" | cut -c1-32)"
  done | awk 'function still(t) { if (t - since > most) { most = t - since; at = since - t0 } }
    NR == 1 { t0 = $1 }
    $2 != last { if (NR > 1) still($1); since = $1; last = $2 }
    END { still($1); printf "%d %d\n", most / 1000, at / 1000 }'
}

start_on_pulse
click_on Check1  # START
expect "the program plays through the server" wait_for has_stream

# A hiccup: the server held up for 5 s. The pendulum swings on meanwhile and after it, when
# the output's count comes back short of the time it hung.
sleep 5  # the swing keeps the count by now
kill -STOP "$server"
(sleep 5 && kill -CONT "$server") &
read -r still from < <(longest_still 13)
echo "the face's longest still moment during a 5 s hiccup and 8 s after it: $still ms, $from ms after the server stopped"
expect "through a 5 s hiccup the pendulum never stands still" test "$still" -lt 400

kill -STOP "$server"
sleep 1
expect "with the server stopped mid-run the pendulum swings on" swinging
close_within_a_second "stopped mid-run"

# The server is still stopped: the next start finds the lock free and the sound hung.
start_on_pulse
expect_eq "the next start shows its window" "$(windows_shown)" 1
click_on Check1  # START
sleep 1
expect "with the server stopped from before START the pendulum swings" swinging
close_within_a_second "stopped before START"
kill -CONT "$server"
report
