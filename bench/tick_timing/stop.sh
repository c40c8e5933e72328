#!/usr/bin/env bash
# STOP means stop, measured at the sound server: the player hands over a tick and stops the
# given milliseconds before its instant (negative: after it), through the null sink of a private
# sound server (scripts/lib/soundserver.sh) whose monitor is recorded; prints for each whether
# the tick sounded, when, and for how long.
#
#   bench/tick_timing/stop.sh BUILD_DIR [MS_BEFORE...]     (default -40 5 10 20 30 45 60 100)
#   WAV=long.wav bench/tick_timing/stop.sh BUILD_DIR -300 5   (another tick than Klack.wav)
#   REPLACE=long.wav bench/tick_timing/stop.sh BUILD_DIR 50 ...  (that tick handed over for the
#                                 same instant so long before it, instead of the STOP)
#   SWAP=long.wav bench/tick_timing/stop.sh BUILD_DIR 50 ...  (a copy of the tick handed over, and
#                                 that file put in the copy's place under its name so long before)
#   OUTPUT=sdl ...                SDL's output instead of the server's own stream
#   KEEP=DIR ...                  leaves the recording and the instants in DIR
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
shift
leads=("$@")
((${#leads[@]})) || leads=(-40 5 10 20 30 45 60 100)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/tick-stop.XXXXXX)
soundserver=$here/../../scripts/lib/soundserver.sh
recorder=
trap 'kill $recorder 2>/dev/null || true; "$soundserver" stop "$work/sound"; wait 2>/dev/null || true; [ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp "$work"/*.wav "$work"/*.txt "$KEEP"/; rm -rf "$work"' EXIT
export PULSE_RUNTIME_PATH=$work/pulse PULSE_STATE_PATH=$work/pulse PULSE_SERVER=unix:$work/sound/native
"$soundserver" start "$work/sound"
# A replacement keeps each tick a second and a half longer.
per=4
[ -n "${REPLACE:-}${SWAP:-}" ] && per=6
seconds=$((per * ${#leads[@]} + 4))
python3 "$here/record_monitor.py" ticks.monitor "$seconds" "$work/stop.wav" > "$work/first.txt" &
recorder=$!
sleep 1.5
"$build/bench/tick_timing/tick_stop_player" "${WAV:-$build/Klack.wav}" "${leads[@]}" > "$work/stops.txt"
wait "$recorder"
python3 - "$work" <<'PY'
import os, struct, sys, wave
work = sys.argv[1]
w = wave.open(f"{work}/stop.wav")
samples = struct.unpack(f"<{w.getnframes()}h", w.readframes(w.getnframes()))
first = float(open(f"{work}/first.txt").read())
onsets, ends, quiet = [], [], 0
for i, v in enumerate(samples):  # a sound after 50 ms of quiet
    if abs(v) > 300:
        if quiet > 2400:
            onsets.append(first + i / 48.0)
            ends.append(onsets[-1])
        elif ends:
            ends[-1] = first + i / 48.0
        quiet = 0
    else:
        quiet += 1
what = "replaced" if os.environ.get("REPLACE") or os.environ.get("SWAP") else "STOP"
print(f"| {what} before the tick's instant, ms | at the server | heard for |")
print("|---|---|---|")
for line in open(f"{work}/stops.txt"):
    instant, stop, before = map(float, line.split())
    heard = [k for k, t in enumerate(onsets) if instant - 100 < t < instant + 300]
    print(f"| {before:g} | " + (f"tick {onsets[heard[0]] - instant:+.2f} ms after its instant | "
                                 f"{ends[heard[0]] - onsets[heard[0]]:.1f} ms |"
                                 if heard else "no tick | |"))
PY
