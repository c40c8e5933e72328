#!/usr/bin/env bash
# The yardstick bench/x11_pass_floor.cpp under a private Xvfb with openbox: its CPU and the X
# server's while it runs, % of one core.
#
#   bench/x11_pass_floor.sh [BUILD_DIR]     DURATION=20 PUTS=20
[[ $# -gt 0 ]] && BUILD=$(cd "$1" && pwd)
source "$(dirname "$0")/lib.sh"
seconds=${DURATION:-20}
xserver=$(pgrep -n -x Xvfb -P "$$" || pgrep -n -x Xvfb)
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
before=$(ticks "$xserver")
"$build/bench/x11_pass_floor" "$seconds" "${PUTS:-20}"
after=$(ticks "$xserver")
# The floor settles for two seconds before it counts; the server's share is over the whole run.
awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v d="$((seconds + 2))" \
    'BEGIN {printf "display_cpu_percent %.2f\n", 100 * t / hz / d}'
