#!/usr/bin/env bash
# The program's ticks at the start-up tempo, at top 24 (the slowest) and at top 300 (the
# fastest), the three side by side in one run, each through its own PulseAudio null sink, Xvfb
# and openbox; idle and with every core busy (each run keeps 2 x nproc busy processes).
#
#   bench/tick_tempos.sh [BUILD_DIR]     RUNS=10 DURATION=60 KEEP=DIR
#
# Prints each run, then per tempo and load the range of the interval's standard deviation, of
# the worst tick off the fitted line and of the mean interval's error. With KEEP every
# run's recording and onsets are left in DIR/<load>-<top>-<run>. CPU figures of runs side by
# side are not comparable: bench/side_by_side.sh measures those.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${RUNS:-10}
seconds=${DURATION:-60}
source "$build/layout.sh"

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# top and beat of each tempo: the start-up one, the slowest and the fastest
tempos=("$START_TOP 499.618" "24 2727.077" "300 218.166")

one_tempo() {  # one_tempo LOAD RUN TOP BEAT_MS
    local load=$1 run=$2 top=$3 beat=$4 flags=() keep=()
    [[ $load == busy ]] && flags=(--load)
    [[ -n ${KEEP:-} ]] && keep=(KEEP="$KEEP/$load-$top-$run")
    env TOP="$top" BEAT_MS="$beat" "${keep[@]}" "$here/tick_timing/run.sh" program "$build" \
        "$seconds" "${flags[@]}" 2>"$results/$load-$top-$run.err" |
        awk -v load="$load" -v top="$top" -v run="$run" 'NF == 2 {print load, top, run, $1, $2}' \
        > "$results/$load-$top-$run"
}

for ((run = 1; run <= runs; ++run)); do
    for load in idle busy; do
        for tempo in "${tempos[@]}"; do
            # shellcheck disable=SC2086
            one_tempo "$load" "$run" $tempo &
        done
        wait
        for tempo in "${tempos[@]}"; do
            top=${tempo% *}
            awk '$4 ~ /^(ticks|sd_interval_ms|max_place_deviation_ms|mean_error_percent|server_underruns)$/ {
                   printf "%s=%s ", $4, $5 } END { print "" }' "$results/$load-$top-$run" |
                sed "s/^/$load top $top run $run: /"
            # A run that measured nothing says why; one whose beat is not the tempo's, where
            # the drag to its top missed, is left out.
            [[ -s $results/$load-$top-$run ]] || tail -5 "$results/$load-$top-$run.err"
            if awk '$4 == "mean_error_percent" && ($5 > 1 || $5 < -1) {found = 1} END {exit !found}' \
                "$results/$load-$top-$run"; then
                echo "$load top $top run $run: the weight was not dragged to $top; left out"
                mv "$results/$load-$top-$run" "$results/$load-$top-$run.missed"
            fi
        done
    done
done

echo
cat "$results"/*[0-9] | python3 -c '
import sys
rows = {}
for line in sys.stdin:
    load, top, run, key, value = line.split()
    rows.setdefault((key, int(top), load), []).append(float(value))
print("| what | top | idle | busy |")
print("|---|---|---|---|")
for key, label in [("sd_interval_ms", "tick interval standard deviation, ms"),
                   ("max_place_deviation_ms", "worst tick off the fitted line, ms"),
                   ("mean_error_percent", "mean interval against the beat, %"),
                   ("server_underruns", "server underruns")]:
    for top in sorted({t for (k, t, _) in rows if k == key}):
        cells = []
        for load in ("idle", "busy"):
            v = rows.get((key, top, load), [])
            cells.append("-" if not v else f"{min(v):.4g} to {max(v):.4g} ({len(v)} runs)")
        print(f"| {label} | {top} | {cells[0]} | {cells[1]} |")
'
