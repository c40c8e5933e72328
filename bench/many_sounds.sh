#!/usr/bin/env bash
# The program with COUNT WAVs (empty files, 100 000 unless given) in the user's sound folder, and
# the build BASE beside it if given, RUNS runs each (3 unless given), interleaved: the time from
# the command to the window (scripts/time-to-window), the resident memory at rest, and the face's
# longest still moment in 3 s of swinging with the sound list opened a second in (face_still,
# watching a strip of the face that the rod crosses at every angle, left of the open list).
# Usage: [COUNT=...] [RUNS=...] [BASE=<build folder>] bench/many_sounds.sh build
source "$(dirname "$0")/lib.sh"
count=${COUNT:-100000} runs=${RUNS:-3}
data=$runtime/data
mkdir -p "$data/ruravove"
(cd "$data/ruravove" && seq -f "Klang %06g.wav" "$count" | xargs -r touch)
export XDG_DATA_HOME=$data SDL_AUDIODRIVER=dummy

# The window's id once it is shown, in $id.
find_window() { id=$(xdotool search --onlyvisible --name "^Velkor's Ruravove\$" 2>/dev/null | head -1); [ -n "$id" ]; }

measure() {
  local program=$1 pid rss still
  "$program" >/dev/null 2>&1 &
  pid=$!
  wait_for find_window
  sleep 1
  rss=$(awk '/^VmRSS:/ {print int($2 / 1024)}' "/proc/$pid/status")
  xdotool mousemove --window "$id" "$Check1_MIDDLE_X" "$Check1_MIDDLE_Y" click 1 mousemove 1000 750
  sleep 1
  "$build/bench/face_still" "$id" 60 240 150 20 3 >"$runtime/still" &
  sleep 1
  # The drop-down arrow at the box's right end.
  xdotool mousemove --window "$id" $((Combo1_X + Combo1_WIDTH - 6)) $((Combo1_Y + Combo1_HEIGHT / 2)) click 1
  wait $!
  still=$(cat "$runtime/still")
  xdotool key Escape
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(XDG_RUNTIME_DIR=$runtime "$root/scripts/time-to-window" "$program" | cut -d' ' -f1) s to the window, $rss MB resident at rest, face still for at most $still ms"
}

echo "$count WAVs in the user's sound folder"
for run in $(seq "$runs"); do
  echo "run $run, this build: $(measure "$program_in_own_network")"
  if [ -n "${BASE:-}" ]; then
    mkdir -p "$runtime/base"
    echo "run $run, base build: $(measure "$(own_network_program "$runtime/base" "$BASE/ruravove")")"
  fi
done
