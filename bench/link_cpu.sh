#!/usr/bin/env bash
# Swinging while joined to a Link session against not joined, one interleaved batch on X11:
# each run of bench/swing_cpu.sh, whose program has a network namespace of its own with only
# loopback, the joined one with the tests' peer (link_peer) in that namespace beside it. Prints
# every run and the range of each figure.
#
#   bench/link_cpu.sh [BUILD_DIR]     RUNS=3 DURATION=20 STAND=3
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${RUNS:-3}
export DURATION=${DURATION:-20} STAND=${STAND:-3}
[[ -x $build/ruravove_joined && -x $build/tests/link/link_peer ]] ||
    { echo "needs a build with Link: $build/ruravove_joined and tests/link/link_peer" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT

one() {
    local kind=$1
    if [[ $kind == joined ]]; then
        BESIDE="$build/tests/link/link_peer 120" PROGRAM=$build/ruravove_joined \
            "$here/swing_cpu.sh" "$build"
    else
        "$here/swing_cpu.sh" "$build"
    fi | sed "s/^/$kind /"
}

for i in $(seq "$runs"); do
    for kind in not_joined joined; do
        one "$kind" | grep -E '^[a-z_]+ (standing_)?(client|display|sound)_cpu_percent|client_rss' |
            tee -a "$out" | grep -v standing | tr '\n' ' '
        echo
    done
done
echo "ranges over $runs runs (% of one core; resident MB):"
awk '{ key = $1 " " $2; v = $3 + 0
       if (!(key in lo) || v < lo[key]) lo[key] = v
       if (!(key in hi) || v > hi[key]) hi[key] = v }
     END { for (k in lo) printf "%s %s-%s\n", k, lo[k], hi[k] }' "$out" | sort
