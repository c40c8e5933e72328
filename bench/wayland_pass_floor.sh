#!/usr/bin/env bash
# The yardstick bench/wayland_pass_floor.cpp under a private weston (headless, its output at
# SCALE, with the renderer RENDERER, as bench/swing_cpu.sh runs it): its CPU and weston's while
# it runs, % of one core.
#
#   bench/wayland_pass_floor.sh [BUILD_DIR]     DURATION=20 BANDS=20 SCALE=1 FRAMES=1 RENDERER=pixman|gl
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${DURATION:-20}
scale=${SCALE:-1}
renderer=${RENDERER:-pixman}
[[ $renderer == pixman || $renderer == gl ]] || { echo "RENDERER is pixman or gl" >&2; exit 2; }
source "$here/../scripts/lib/xsession.sh"  # wait_for
work=$(mktemp -d /tmp/wayland-floor.XXXXXX)
cleanup() {
    [[ -n ${compositor:-} ]] && kill "$compositor" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=headless-backend.so --use-"$renderer" --width=2048 --height=1536 \
    --scale="$scale" --socket=floor --no-config --idle-time=0 --log="$work/weston.log" >/dev/null 2>&1 &
compositor=$!
wait_for test -S "$XDG_RUNTIME_DIR/floor"
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
WAYLAND_DISPLAY=floor "$build/bench/wayland_pass_floor" "$seconds" "${BANDS:-20}" "$scale" "${FRAMES:-1}" &
client=$!
# The floor settles for two seconds before it counts; so does weston's count.
sleep 2
before=$(ticks "$compositor")
sleep "$seconds"
after=$(ticks "$compositor")
wait "$client"
awk -v t="$((after - before))" -v hz="$(getconf CLK_TCK)" -v d="$seconds" \
    'BEGIN {printf "display_cpu_percent %.2f\n", 100 * t / hz / d}'
