#!/usr/bin/env bash
# The first beats of a run, measured at the sound server: the program under Xvfb and openbox,
# its own private server (scripts/lib/soundserver.sh), and for each run the null sink's
# monitor recorded from before START until SECONDS after it, then STOP. Prints, for each run,
# the first tick's distance from the line fitted through the later ones and the worst tick's
# distance from the line fitted through all of them, in ms and in frames (1/48 ms).
#
#   bench/tick_timing/first_beats.sh BUILD_DIR [RUNS] [SECONDS]      (10 runs of 6 s)
#   TOP=300 bench/tick_timing/first_beats.sh BUILD_DIR               (275 BPM)
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
runs=${2:-10}
seconds=${3:-6}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/xsession.sh"
source "$here/../../scripts/lib/own-network.sh"
source "$build/layout.sh"
source "$here/weight.sh"
work=$(mktemp -d /tmp/first-beats.XXXXXX)
soundserver=$here/../../scripts/lib/soundserver.sh
program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null
  kill "$own_network_pid" 2>/dev/null
  xsession_stop
  "$soundserver" stop "$work/sound"
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
own_network_start
export XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work PULSE_SERVER=unix:$work/sound/native
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus  # nor the user's session bus
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$soundserver" start "$work/sound"
xsession_start
(in_own_network env SDL_AUDIODRIVER=pulseaudio "$build/ruravove") >"$work/program.log" 2>&1 &
program=$!
window=$(xdotool search --sync --name "Velkor's Ruravove" | head -1)
sleep 1
[[ -n ${TOP:-} ]] && drag_weight "$window" "$TOP"
click() { xdotool mousemove --window "$window" "$Check1_MIDDLE_X" "$Check1_MIDDLE_Y" click 1; }
for run in $(seq "$runs"); do
  python3 "$here/record_monitor.py" ticks.monitor "$((seconds + 2))" "$work/run.wav" >"$work/first_frame_ms" &
  recorder=$!
  sleep 2  # the recorder records by now
  start_ms=$(python3 -c "import time; print(time.monotonic() * 1000)")
  click  # START
  wait "$recorder"
  click  # STOP
  python3 "$here/tick_onsets.py" "$work/run.wav" --onsets "$work/onsets.txt" >/dev/null
  [ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp "$work/onsets.txt" "$KEEP/onsets-$run.txt"
  python3 - "$work/onsets.txt" "$run" "$(cat "$work/first_frame_ms")" "$start_ms" <<'PY'
import sys
# Onsets on the clock; anything the recording holds from before START is not the program's.
first_frame_ms, start_ms = float(sys.argv[3]), float(sys.argv[4])
# The recording's first moments may hold a click of the recorder's own start.
onsets = [first_frame_ms + float(line) for line in open(sys.argv[1]) if float(line) > 300]
if onsets[0] < start_ms:
    sys.exit(f"run {sys.argv[2]}: a sound {start_ms - onsets[0]:.1f} ms before START's click")
def fit(points):
    n = len(points)
    xs = range(n)
    mx, my = sum(xs) / n, sum(points) / n
    slope = sum((x - mx) * (y - my) for x, y in zip(xs, points)) / sum((x - mx) ** 2 for x in xs)
    return lambda x: my + slope * (x - mx)
later = fit(onsets[1:])
first_off = onsets[0] - later(-1)  # one beat before the first of the later ones
whole = fit(onsets)
worst = max(abs(y - whole(x)) for x, y in enumerate(onsets))
print(f"run {sys.argv[2]}: {len(onsets)} ticks, the first {onsets[0] - start_ms:.1f} ms after "
      f"START's click, first tick off the later ones' line "
      f"{first_off:+.4f} ms ({first_off * 48:+.1f} frames), worst off the whole run's line "
      f"{worst:.4f} ms ({worst * 48:.1f} frames)")
PY
  sleep 0.5
done
