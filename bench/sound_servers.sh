#!/usr/bin/env bash
# The sound server's CPU while the program swings, against gtick's stream, on the machine's
# server and on the servers of other releases' roots (scripts/trial's, with PipeWire), all in
# one interleaved batch: each run is bench/swing_cpu.sh on X11 at scale 1, its server started by
# scripts/lib/soundserver.sh (SOUNDSERVER_ROOT for a root's), the clients on this machine.
#
#   bench/sound_servers.sh [BUILD_DIR]   ROOTS="debian-12=DIR debian-13=DIR" BASE=BUILD_DIR
#                                        RUNS=3 DURATION=20 STAND=3
#
# Run as root when ROOTS is given (the roots' servers start in mount namespaces of their own).
# BASE adds the rows of another build (an unchanged one). Prints every run, then for each server
# the ranges over the runs and the ratio of the medians of the sound server's CPU to gtick's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
command -v gtick >/dev/null || { echo "needs gtick (apt-get install gtick)" >&2; exit 1; }
results=$(mktemp)
trap 'rm -f "$results"' EXIT

servers=("machine=")
for root in ${ROOTS:-}; do servers+=("$root"); done
clients=("gtick|gtick|$build" "program|program|$build")
[[ -n ${BASE:-} ]] && clients+=("base|program|$(cd "$BASE" && pwd)")

for ((run = 1; run <= ${RUNS:-3}; ++run)); do
    for server in "${servers[@]}"; do
        name=${server%%=*} root=${server#*=}
        for client in "${clients[@]}"; do
            IFS='|' read -r row kind dir <<<"$client"
            SOUNDSERVER_ROOT=$root CLIENT=$kind DURATION=${DURATION:-20} STAND=${STAND:-3} \
                "$here/swing_cpu.sh" "$dir" 2>/dev/null |
                awk -v s="$name" -v r="$row" -v n="$run" 'NF == 2 {print s "|" r "|" n "|" $1 "|" $2}' \
                    >>"$results" || echo "$name $row run $run failed" >&2
            grep "^$name|$row|$run|" "$results" |
                awk -F'|' '$4 ~ /^(sound|client)_cpu_percent$/ {printf "%s=%s ", $4, $5} END {print ""}' |
                sed "s/^/$name $row run $run: /"
        done
    done
done
echo
python3 - "$results" <<'PY'
import statistics, sys
rows, order = {}, []
for line in open(sys.argv[1]):
    server, row, run, key, value = line.rstrip("\n").split("|")
    if (server, row) not in order: order.append((server, row))
    rows.setdefault((server, row), {}).setdefault(key, []).append(float(value))
def cell(values):
    if not values: return "-"
    lo, hi = min(values), max(values)
    return f"{lo:.2f}" if lo == hi else f"{lo:.2f} to {hi:.2f}"
print("| server | client | sound server, % of one core | median | against gtick's | process |")
print("|---|---|---|---|---|---|")
for server, row in order:
    sound = rows[(server, row)].get("sound_cpu_percent", [])
    gtick = rows.get((server, "gtick"), {}).get("sound_cpu_percent", [])
    median = statistics.median(sound) if sound else None
    ratio = f"{median / statistics.median(gtick):.2f}" if sound and gtick and statistics.median(gtick) else "-"
    print(f"| {server} | {row} | {cell(sound)} | {median if median is None else f'{median:.2f}'} | {ratio} "
          f"| {cell(rows[(server, row)].get('client_cpu_percent', []))} |")
PY
