#!/usr/bin/env bash
# Where the weight swings while the trainer steps the tempo: the program under Xvfb and openbox
# with remembered settings (100 BPM, bars of four, +4 BPM every 2 bars unless SETTINGS=file is
# given), START clicked, then SHOTS pictures of the window (60) some 0.25 s apart. For each: the
# seconds since START and the weight's top on the rod as the picture shows it (from the centre
# of its light pixels, its distance from the pivot; a few pixels above the slider top, as the
# light part of the weight is off its middle), and the mean top over each second.
#
#   bench/trainer_weight.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
source "$here/../scripts/lib/xsession.sh"
source "$here/../scripts/lib/own-network.sh"
source "$build/layout.sh"
work=$(mktemp -d /tmp/trainer-weight.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    xsession_stop
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
own_network_start
pids+=("$own_network_pid")
xsession_start
mkdir -p "$work/config/ruravove" "$work/shots"
mkdir -m 700 "$work/runtime"
if [[ -n ${SETTINGS:-} ]]; then
    cp "$SETTINGS" "$work/config/ruravove/settings"
else
    printf 'version=1\nslider-top=109\nbeats-per-bar=4\nramp=4 2 275\n' >"$work/config/ruravove/settings"
fi
(in_own_network env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work \
    HOME=$work XDG_CONFIG_HOME=$work/config DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus \
    "$build/ruravove") >"$work/program.log" 2>&1 &
pids+=("$!")
window=$(xdotool search --sync --onlyvisible --name "^Velkor's Ruravove\$" | head -1)
sleep 1
xdotool mousemove --window "$window" "$Check1_MIDDLE_X" "$Check1_MIDDLE_Y" click 1
start=$EPOCHREALTIME
for i in $(seq -w 1 "${SHOTS:-60}"); do
    import -window "$window" "$work/shots/$i.png"
    echo "$i $(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.2f", b - a}')" >>"$work/times.txt"
    sleep 0.2
done
python3 - "$work" "$PicMet_WIDTH" <<'PY'
import math, subprocess, sys
work, width = sys.argv[1], int(sys.argv[2])
pivot_x, pivot_y, half = width / 2, 350, 16
seconds = {}
for line in open(f"{work}/times.txt"):
    shot, t = line.split()
    data = subprocess.run(["convert", f"{work}/shots/{shot}.png", "-crop", f"{width}x340+0+0",
                           "+repage", "ppm:-"], capture_output=True, check=True).stdout
    header, size, _, pixels = data.split(b"\n", 3)
    w = int(size.split()[0])
    xs = ys = n = 0
    # The weight's light grey, below the sound list and inside the housing.
    for y in range(60, 335):
        for x in range(20, width - 18):
            r, g, b = pixels[3 * (y * w + x):3 * (y * w + x) + 3]
            if min(r, g, b) > 150 and max(r, g, b) - min(r, g, b) < 25:
                xs, ys, n = xs + x, ys + y, n + 1
    if n < 100:
        continue
    top = pivot_y - math.hypot(xs / n - pivot_x, pivot_y - ys / n) - half
    print(f"shot {float(t):6.2f} s  top {top:6.1f}")
    seconds.setdefault(int(float(t)), []).append(top)
for second, tops in sorted(seconds.items()):
    print(f"second {second:3d}  mean top {sum(tops) / len(tops):6.1f}")
PY
