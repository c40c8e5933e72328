#!/usr/bin/env bash
# CPU of the program while it swings (user + system, % of one core), and with perf, passes and
# repaints per second. DURATION seconds (default 60); COUNT=0 measures the CPU alone, without the
# probes' own cost.
source "$(dirname "$0")/lib.sh"
duration=${DURATION:-60}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$build/ruravove" >/dev/null 2>&1 &
pid=$!
window=$(xdotool search --sync --name "Velkor's Ruravove" | head -1)
sleep 1
X=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
Y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
xdotool mousemove $((X + Check1_MIDDLE_X)) $((Y + Check1_MIDDLE_Y)) click 1  # START
sleep 2
[ -n "${SHOT:-}" ] && import -window root "$SHOT"

ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
perf probe -q -d 'probe_ruravove:*' 2>/dev/null || true
if [ "${COUNT:-1}" != 0 ] && command -v perf >/dev/null && perf probe -q -x "$build/ruravove" -a 'Pass=_ZN8platform12RealServices8DoEventsEv' 2>/dev/null &&
   perf probe -q -x "$build/ruravove" -a "Paint=0x$(nm "$build/ruravove" |
     awk '/ T _ZN10PictureBox10paintEventEP11QPaintEvent$/ {print $1}')" 2>/dev/null; then
  counts=$(perf stat -x, -e 'probe_ruravove:Pass,probe_ruravove:Paint' -p "$pid" -- sleep "$duration" 2>&1)
  perf probe -q -d 'probe_ruravove:*' 2>/dev/null || true
else
  sleep "$duration"
  counts=""
fi
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v d="$duration" \
  'BEGIN {printf "CPU while swinging: %.2f %% of one core over %d s\n", 100 * t / hz / d, d}'
if [ -n "$counts" ]; then
  echo "$counts" | awk -F, -v d="$duration" '/Pass/ {printf "passes per second: %.0f\n", $1 / d}
    /Paint/ {printf "picture-box repaints per second: %.0f\n", $1 / d}'
fi
kill "$pid"
