#!/usr/bin/env bash
# This program on every desktop and gtick side by side, interleaved run by run: each run is
# bench/swing_cpu.sh with its own private display server (Xvfb + openbox, or weston's headless
# backend) and its own sound server with a null sink.
#
#   bench/side_by_side.sh [BUILD_DIR]     RUNS=3 DURATION=20 STAND=5 BASE=BUILD_DIR ROWS=regex
#
# Rows: gtick and the program on X11 at scale 1, at 1.5 and 2 through QT_SCALE_FACTOR and
# through Xft.dpi, and under weston at scale 1 and 2; the pictures reaching weston come from
# runs of their own, since its protocol log costs it CPU; and under mutter (GNOME's compositor,
# the program on its XWayland) with the virtual monitor at 60 and at 144 Hz, a desktop named
# mutter@144 in a row being mutter at that refresh, and the X11 floor client on mutter's XWayland. The floor rows are the bare clients of
# bench/x11_pass_floor.sh and bench/wayland_pass_floor.sh: the least a pass at the screen's pace
# costs on each desktop, with no toolkit and no drawing. BASE adds rows for another build
# (e.g. an unchanged one) on X11 at scale 1 and 2 and under weston at 1 and 2. Prints every
# run, then the table of ranges over the runs, with the ratio of the medians of process +
# display server to the program's on X11 at scale 1. ROWS keeps only the rows whose names match
# it. Where there is no gtick (Debian 13 has none), its rows are left out.
#
#   MODE=ticks bench/side_by_side.sh [BUILD_DIR]   RUNS=10 PEER_RUNS=3 DURATION=60 TOP=...
#
# instead compares the ticks' timing with gtick's through bench/tick_timing/run.sh, idle and
# with every core busy (2 x nproc busy processes).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
results=$(mktemp)
trap 'rm -f "$results"' EXIT

desktops() {
    local runs=${RUNS:-3} run row
    # name build desktop scale scale_by client pictures
    local rows=(
        "gtick|$build|x11|1|qt|gtick|0"
        "X11 1|$build|x11|1|qt|program|0"
        "X11 1.5 QT_SCALE_FACTOR|$build|x11|1.5|qt|program|0"
        "X11 1.5 Xft.dpi|$build|x11|1.5|dpi|program|0"
        "X11 2 QT_SCALE_FACTOR|$build|x11|2|qt|program|0"
        "X11 2 Xft.dpi|$build|x11|2|dpi|program|0"
        "weston 1|$build|weston|1|qt|program|0"
        "weston 2|$build|weston|2|qt|program|0"
        "X11 floor|$build|x11|1|qt|floor|0"
        "weston floor 1|$build|weston|1|qt|floor|0"
        "weston floor 2|$build|weston|2|qt|floor|0"
        "weston 1 pictures|$build|weston|1|qt|program|1"
        "weston 2 pictures|$build|weston|2|qt|program|1"
        "mutter 60 Hz|$build|mutter@60|1|qt|program|0"
        "mutter 144 Hz|$build|mutter@144|1|qt|program|0"
        "mutter floor 60 Hz|$build|mutter@60|1|qt|floor|0"
        "mutter 60 Hz pictures|$build|mutter@60|1|qt|program|1"
        "mutter 144 Hz pictures|$build|mutter@144|1|qt|program|1"
    )
    if [[ -n ${BASE:-} ]]; then
        local base
        base=$(cd "$BASE" && pwd)
        rows+=("base X11 1|$base|x11|1|qt|program|0" "base X11 2 Xft.dpi|$base|x11|2|dpi|program|0"
            "base weston 1|$base|weston|1|qt|program|0" "base weston 2|$base|weston|2|qt|program|0"
            "base weston 1 pictures|$base|weston|1|qt|program|1")
    fi
    for ((run = 1; run <= runs; ++run)); do
        for row in "${rows[@]}"; do
            IFS='|' read -r name dir desktop scale scale_by client pictures <<<"$row"
            [[ $name =~ ${ROWS:-.} ]] || continue
            # Debian 13 has no gtick: its rows are left out there, with a word.
            if [[ $client == gtick ]] && ! command -v gtick >/dev/null; then
                ((run == 1)) && echo "$name: left out, no gtick here" >&2
                continue
            fi
            local bench=$here/swing_cpu.sh refresh=60
            [[ $desktop == *@* ]] && refresh=${desktop#*@} desktop=${desktop%@*}
            if [[ $client == floor ]]; then
                bench=${desktop/weston/wayland}
                bench=$here/${bench/mutter/x11}_pass_floor.sh
            fi
            DESKTOP=$desktop REFRESH=$refresh SCALE=$scale SCALE_BY=$scale_by CLIENT=$client \
                PICTURES=$pictures \
                DURATION=${DURATION:-20} STAND=${STAND:-5} "$bench" "$dir" 2>/dev/null |
                sed 's/^floor_cpu_percent/client_cpu_percent/' |
                awk -v name="$name" -v run="$run" 'NF == 2 {print name "|" run "|" $1 "|" $2}' \
                    >>"$results" || echo "$name run $run failed" >&2
            grep "^$name|$run|" "$results" | awk -F'|' '{printf "%s=%s ", $3, $4} END {print ""}' |
                sed "s/^/$name run $run: /"
        done
    done
    echo
    python3 - "$results" <<'PY'
import statistics, sys
rows, order = {}, []
for line in open(sys.argv[1]):
    name, run, key, value = line.rstrip("\n").split("|")
    if name not in order: order.append(name)
    rows.setdefault(name, {}).setdefault(key, []).append(float(value))
for values in rows.values():
    if "client_cpu_percent" in values and "display_cpu_percent" in values:
        values["both"] = [a + b for a, b in zip(values["client_cpu_percent"], values["display_cpu_percent"])]
def cell(values):
    if not values: return "-"
    lo, hi = min(values), max(values)
    return f"{lo:.3g}" if lo == hi else f"{lo:.3g} to {hi:.3g}"
reference = statistics.median(rows.get("X11 1", {}).get("both", [0])) or None
cpu = [("client_cpu_percent", "process"), ("display_cpu_percent", "display server"),
       ("both", "both"), ("xwayland_cpu_percent", "XWayland"), ("sound_cpu_percent", "sound server"),
       ("standing_client_cpu_percent", "process standing"), ("client_rss_mb", "resident MB")]
print("| swinging, % of one core | " + " | ".join(label for _, label in cpu) + " | both / X11 1 |")
print("|---" * (len(cpu) + 2) + "|")
for name in order:
    values = rows[name]
    if "pictures_per_second" in values: continue
    ratio = f"{statistics.median(values['both']) / reference:.2f}" if reference and "both" in values else "-"
    print(f"| {name} | " + " | ".join(cell(values.get(key, [])) for key, _ in cpu) + f" | {ratio} |")
arrivals = [("commits_per_second", "commits a second"), ("pictures_per_second", "pictures a second"),
          ("longest_gap_ms", "longest gap, ms"), ("paired_commits_percent", "commits within 2 ms of the last, %"),
          ("late_pictures_percent", "pictures over 1.5 refreshes after the last, %")]
print()
print("| reaching the compositor | " + " | ".join(label for _, label in arrivals) + " |")
print("|---" * (len(arrivals) + 1) + "|")
for name in order:
    values = rows[name]
    if "pictures_per_second" not in values: continue
    print(f"| {name} | " + " | ".join(cell(values.get(key, [])) for key, _ in arrivals) + " |")
PY
}

ticks() {
    local runs=${RUNS:-10} peer_runs=${PEER_RUNS:-3} seconds=${DURATION:-60} run load
    command -v gtick >/dev/null || { echo "gtick left out: none here" >&2; peer_runs=0; }
    one_run() {  # one_run MODE LOAD RUN
        local mode=$1 load=$2 run=$3 flags=()
        [[ $load == busy ]] && flags=(--load)
        "$here/tick_timing/run.sh" "$mode" "$build" "$seconds" "${flags[@]}" 2>/dev/null |
            awk -v mode="$mode" -v load="$load" -v run="$run" 'NF == 2 {print mode, load, run, $1, $2}' \
                >>"$results"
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
}

if [[ ${MODE:-desktops} == ticks ]]; then ticks; else desktops; fi
