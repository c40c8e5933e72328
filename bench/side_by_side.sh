#!/usr/bin/env bash
# This program and gtick side by side through the same private PulseAudio null sink, Xvfb and
# openbox: CPU of each process and of the sound server, and the ticks' timing, idle and with
# every core busy (2 x nproc busy processes), interleaved run by run.
#
#   bench/side_by_side.sh [BUILD_DIR]     RUNS=10 PEER_RUNS=3 DURATION=60 TOP=...
#
# RUNS runs of the program and PEER_RUNS of gtick per load, each DURATION seconds long; with TOP the
# program's weight is dragged there first (give BEAT_MS to match). Prints each run, then the
# table of ranges with the ratio of the medians.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${RUNS:-10}
peer_runs=${PEER_RUNS:-3}
seconds=${DURATION:-60}
command -v gtick >/dev/null || { echo "needs gtick (apt-get install gtick)" >&2; exit 1; }

results=$(mktemp)
trap 'rm -f "$results"' EXIT

one_run() {  # one_run MODE LOAD RUN
    local mode=$1 load=$2 run=$3 flags=()
    [[ $load == busy ]] && flags=(--load)
    "$here/tick_timing/run.sh" "$mode" "$build" "$seconds" \
        "${flags[@]}" 2>/dev/null |
        awk -v mode="$mode" -v load="$load" -v run="$run" 'NF == 2 {print mode, load, run, $1, $2}' \
        >> "$results"
    grep "^$mode $load $run " "$results" | awk '{printf "%s=%s ", $4, $5} END {print ""}' |
        sed "s/^/$mode $load run $run: /"
}

for ((run = 1; run <= runs; ++run)); do
    for load in idle busy; do
        one_run program "$load" "$run"
        ((run <= peer_runs)) && one_run gtick "$load" "$run"
    done
done

echo
python3 - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    mode, load, run, key, value = line.split()
    rows.setdefault((key, load, mode), []).append(float(value))
keys = [("client_cpu_percent", "process CPU while swinging, % of one core"),
        ("server_cpu_percent", "sound server CPU meanwhile, %"),
        ("standing_client_cpu_percent", "process CPU standing, %"),
        ("standing_server_cpu_percent", "sound server CPU while it stands, %"),
        ("sd_interval_ms", "tick interval standard deviation, ms"),
        ("max_place_deviation_ms", "worst tick off the fitted line, ms"),
        ("mean_error_percent", "mean interval against the beat, %")]
def cell(values):
    if not values: return "-"
    lo, hi = min(values), max(values)
    return f"{lo:.4g}" if lo == hi else f"{lo:.4g} to {hi:.4g}"
print("| what | load | this program | gtick | ratio of medians |")
print("|---|---|---|---|---|")
for key, label in keys:
    for load in ("idle", "busy"):
        ours, peer = rows.get((key, load, "program"), []), rows.get((key, load, "gtick"), [])
        if not ours and not peer: continue
        ratio = "-"
        if ours and peer and statistics.median(peer) != 0:
            ratio = f"{statistics.median(ours) / statistics.median(peer):.2f}"
        print(f"| {label} | {load} | {cell(ours)} | {cell(peer)} | {ratio} |")
PY
