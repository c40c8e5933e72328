#!/usr/bin/env bash
# The time from a second start's command to the running metronome's change, RUNS runs (10
# unless set) on a session bus of its own and as many without one (the lock's socket),
# interleaved: the program swings at 120 BPM, and `ruravove --tempo=90` is timed
#   handed   from the command to its exit with status 0, when the running copy has applied it
#   heard    from the command to the crossing from which the recorded ticks keep the new
#            tempo: the wait for the next beat (up to one at 120 BPM, 500 ms) included
# Prints every run, then the median and the worst of each.
# Usage: [RUNS=n] bench/second_start.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
source "$here/../tests/e2e/session.sh" "$build/ruravove" "$build/layout.sh"
runs=${RUNS:-10}
start_session
start_sound_server
start_session_bus


# One run on the copy that swings at $1 BPM, to $2 BPM: "handed heard" in ms.
measure() {
  python3 "$here/tick_timing/record_monitor.py" ticks.monitor 4 "$work/ticks.wav" >"$work/first_frame" &
  local recorder=$! at start end
  # At a moment of the beat chosen at random.
  sleep "1.$((RANDOM % 500 + 300))"
  at=$(monotonic_ms)
  start=${EPOCHREALTIME/./}
  (exec_program --tempo="$2") >>"$work/second.log" 2>&1
  end=${EPOCHREALTIME/./}
  wait "$recorder"
  python3 "$here/../tests/e2e/tick_instants.py" "$work/ticks.wav" "$(cat "$work/first_frame")" |
    awk -v at="$at" -v handed=$(((end - start) / 1000)) -v new_ms="$(beat_ms "$2")" '
      NR > 2 && !found && $1 - last > new_ms - 3 && $1 - last < new_ms + 3 { found = last }
      { last = $1 }
      END { printf "%d %.0f\n", handed, found ? found - at : -1 }'
}

# Each run a fresh first copy, on the bus or without, by turns.
for way in bus socket; do : >"$work/times-$way"; done
for ((i = 1; i <= runs; i++)); do
  for way in bus socket; do
    bus_address=
    [ "$way" = socket ] || bus_address=$session_bus
    start_program --tempo=120 --start
    wait_for_window
    sleep 2  # past the first seconds of a run, whose ticks are not yet on the output's count
    result=$(measure 120 90)
    echo "$way run $i: $result (handed heard, ms)"
    echo "$result" >>"$work/times-$way"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    wait_for no_window
  done
done
for way in bus socket; do
  for column in 1 2; do
    sort -n -k"$column" "$work/times-$way" | awk -v way="$way" -v c="$column" '
      { v[NR] = $c } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%s %s: median %.0f ms, worst %.0f ms, best %.0f ms (%d runs)\n",
          way, c == 1 ? "handed" : "heard", m, v[NR], v[1], NR }'
  done
done
