#!/usr/bin/env bash
# The yardstick bench/x11_pass_floor.cpp under a private Xvfb with openbox: its CPU and the X
# server's while it runs, % of one core. DESKTOP=mutter runs it on headless mutter's XWayland
# (a 60 Hz virtual monitor) instead, and the display server's CPU is mutter's.
#
#   bench/x11_pass_floor.sh [BUILD_DIR]     DURATION=20 PUTS=20 DESKTOP=x11|mutter
[[ $# -gt 0 ]] && BUILD=$(cd "$1" && pwd)
seconds=${DURATION:-20}
if [[ ${DESKTOP:-x11} == mutter ]]; then
    set -euo pipefail
    here=$(cd "$(dirname "$0")" && pwd)
    build=${BUILD:-$here/../build}
    source "$here/../scripts/lib/xsession.sh"
    source "$here/../scripts/lib/mutter.sh"
    TMPDIR=$(mktemp -d)
    trap 'mutter_stop; rm -rf "$TMPDIR"' EXIT
    mutter_start 1280x800@60
    xserver=$mutter_pid
else
    source "$(dirname "$0")/lib.sh"
    xserver=$(pgrep -n -x Xvfb -P "$$" || pgrep -n -x Xvfb)
fi
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
before=$(ticks "$xserver")
"$build/bench/x11_pass_floor" "$seconds" "${PUTS:-20}"
after=$(ticks "$xserver")
# The floor settles for two seconds before it counts; the server's share is over the whole run.
awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v d="$((seconds + 2))" \
    'BEGIN {printf "display_cpu_percent %.2f\n", 100 * t / hz / d}'
