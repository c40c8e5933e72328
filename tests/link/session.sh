#!/usr/bin/env bash
# Two peers of one Link session: the program, joined from its start, and the test's own peer,
# in the session's own network namespace with only loopback, with a private X session and sound
# server (those in the machine's namespace, as every X server must be: see xsession.sh). Checks
# that the program joins within a second, that a tempo set on either side reaches the other,
# that START lands on the session's next bar line and every tick on a session beat (recorded
# from the sound server, against the peer's beat instants), that a session at 300 swings at 150,
# and that the program keeps its tempo when the peer leaves.
# Usage (as CTest runs it): bash session.sh <joined program> <link_peer> <build>
set -Eeuo pipefail
here=$(cd "$(dirname "$0")" && pwd)

peer_program=$2
build=$3
source "$here/../e2e/session.sh" "$1" "$build/layout.sh"
seconds=${LINK_SECONDS:-20}

monotonic_ms() { python3 -c 'import time; print(time.clock_gettime(time.CLOCK_MONOTONIC) * 1000)'; }

start_session
start_sound_server
# The program runs in the session's own network namespace: the peer goes there too. Link talks
# by multicast on every interface: there, loopback only, which comes up.
(in_own_network ip link set lo up)
[ "$( (in_own_network ip -o link show) | wc -l)" -eq 1 ] ||
  { echo "the session's network namespace has more than loopback" >&2; exit 1; }

# The peer reads its commands from a pipe; ask() sends one and reads its one-line answer.
mkfifo "$work/to_peer" "$work/from_peer"
(in_own_network "$peer_program" 100) <"$work/to_peer" >"$work/from_peer" &
pids+=("$!")
exec 3>"$work/to_peer" 4<"$work/from_peer"
# The peer's session is the older by far, so the program takes it up when they meet.
sleep 1
ask() {
  echo "$*" >&3
  read -r -t 10 answer <&4
  echo "$answer"
}
peer_tempo() { ask status | awk '{print $2}'; }
near() { awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { exit !(a - b <= d && b - a <= d) }'; }

# Ticks from the null sink's monitor meanwhile: record SECONDS, then check them.
record() {
  python3 "$here/../../bench/tick_timing/record_monitor.py" ticks.monitor "$1" "$work/$2.wav" \
    >"$work/$2.first"
}

start_program
# From the program's start (Qt's and the window's included) until the peer sees it.
joined=$(ask peers 1)
wait_for_window
echo "peer: $joined"
expect "the program joins within 1 s of its start" \
  awk -v a="$joined" 'BEGIN { split(a, w, " "); exit !(w[3] == "after" && w[4] + 0 <= 1000) }'

# The peer's tempo, 100, moves the weight: top 109 (100 / 0.9166). Dragged by hand from there
# to 164 it shows 150 (from anywhere else, another tempo): the peer hears that.
ask tempo 100 >/dev/null
sleep 0.5
grip=$((109 + PicSlider_HEIGHT / 2))
drag 1 "$PicSlider_MIDDLE_X" "$grip" 0 $((164 - 109))
wait_for near "$(peer_tempo)" 150 0.01 || true
expect_eq "a drag of the weight sets the session's tempo" "$(printf %.0f "$(peer_tempo)")" 150
ask tempo 100 >/dev/null
sleep 0.5

# START: the first tick on the session's next bar line at least a beat away, every tick then
# on a beat of the session at 100.
ask beats 4 "$work/beats.txt" $((seconds + 10)) >/dev/null
record $((seconds + 2)) run &
recorder=$!
sleep 1
started=$(monotonic_ms)
click_on Check1
wait "$recorder"
echo "START at $started ms"
expect "ticks on the session's beats at 100, the first on the next bar line" \
  python3 "$here/check_ticks.py" "$work/run.wav" "$(cat "$work/run.first")" "$work/beats.txt" \
  --first-bar-after "$started"

# A peer's 300 swings at 150: a tick on every second session beat.
ask tempo 300 >/dev/null
sleep 1.5
ask beats 4 "$work/beats300.txt" 12 >/dev/null
record 6 fast
expect "a session at 300 ticks on every second beat" \
  python3 "$here/check_ticks.py" "$work/fast.wav" "$(cat "$work/fast.first")" \
  "$work/beats300.txt" --every 2

# The peer leaves: alone, the program keeps the session's grid and tempo.
ask beats 4 "$work/beats_left.txt" 12 >/dev/null
echo quit >&3
sleep 1
record 6 alone
expect "alone after the peer left, the same grid and tempo" \
  python3 "$here/check_ticks.py" "$work/alone.wav" "$(cat "$work/alone.first")" \
  "$work/beats_left.txt" --every 2
expect "the program still runs" kill -0 "$program_pid"
report
