#!/usr/bin/env bash
# One swinging run on one desktop, through the null sink of a private sound server
# (scripts/lib/soundserver.sh): the CPU of the client, of the display server and of the sound
# server while it stands and while it swings (user + system, % of one core), and the client's
# resident memory.
#
#   bench/swing_cpu.sh [BUILD_DIR]     DESKTOP=x11|weston|mutter SCALE=1 SCALE_BY=qt|dpi
#                                      CLIENT=program|gtick DURATION=30 STAND=10 PICTURES=1
#                                      PERF=file RENDERER=pixman|gl REFRESH=60
#
# x11 is Xvfb with openbox; weston is weston's headless backend with the pixman renderer, its
# output at SCALE; mutter is GNOME's compositor, headless, with a 1280 x 800 virtual monitor at
# REFRESH Hz and the program on its XWayland, as GNOME starts it (the display server's CPU is
# mutter's, XWayland's is its own line). Weston takes REFRESH where its headless backend has a
# refresh rate (weston 14 has, weston 10 runs at 60 Hz). RENDERER=gl gives weston its GL renderer instead (Mesa's software one without
# a GPU): it copies a client's buffer and lets go of it, as a compositor on a GPU does, where
# pixman holds it until the next. On x11, SCALE_BY=qt sets QT_SCALE_FACTOR, dpi sets Xft.dpi to
# 96 x SCALE.
# PICTURES=1 (weston, mutter) logs the protocol during the run and adds the pictures that
# reach the compositor (under mutter, XWayland's commits): commits a second that come more than 4 ms after the one before, the longest gap
# and the share of commits within 2 ms of the one before. The log costs weston CPU: leave it off
# for the CPU figures. PERF=file records the client with `perf record` meanwhile (PERF_FREQ=499
# samples a second); STAT=events
# (e.g. probes set with `perf probe`) counts them in the client, per second. THREADS=1 adds,
# for each of the client's threads, its CPU and the times a second it went to sleep (voluntary
# context switches) and was put off the core (involuntary). SETTINGS=file starts the program
# with that file as its remembered settings (bars, the bell, the trainer, silent bars...).
# PROGRAM=path runs that build of the program in its place (on x11), e.g. ruravove_joined.
# BESIDE="command" runs that command in the program's network namespace, with loopback up, from
# before the program starts to the end, its input open until then (e.g. the tests' Link peer).
# Prints "key value" lines.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
desktop=${DESKTOP:-x11}
scale=${SCALE:-1}
scale_by=${SCALE_BY:-qt}
renderer=${RENDERER:-pixman}
refresh=${REFRESH:-60}
[[ $renderer == pixman || $renderer == gl ]] || { echo "RENDERER is pixman or gl" >&2; exit 2; }
client_kind=${CLIENT:-program}
seconds=${DURATION:-30}
stand=${STAND:-10}
source "$here/../scripts/lib/xsession.sh"
source "$here/../scripts/lib/own-network.sh"
source "$build/layout.sh"

work=$(mktemp -d /tmp/swing-cpu.XXXXXX)
pids=()
soundserver=$here/../scripts/lib/soundserver.sh
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    "$soundserver" stop "$work/sound"
    xsession_stop
    if declare -F mutter_stop >/dev/null; then mutter_stop; fi
    wait 2>/dev/null || true
    [[ -n ${KEEP:-} ]] && cp -r "$work" "$KEEP"
    rm -rf "$work"
}
trap cleanup EXIT
own_network_start
pids+=("$own_network_pid")
trap 'echo "failed: line $LINENO: $BASH_COMMAND" >&2' ERR
if [[ -n ${BESIDE:-} ]]; then
    (in_own_network ip link set lo up)
    mkfifo "$work/beside"
    (in_own_network sh -c "$BESIDE") <"$work/beside" >"$work/beside.log" 2>&1 &
    pids+=("$!")
    exec 3>"$work/beside"
fi

export XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus  # nor the user's session bus
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
if [[ -n ${SETTINGS:-} ]]; then
    mkdir -p "$XDG_CONFIG_HOME/ruravove"
    cp "$SETTINGS" "$XDG_CONFIG_HOME/ruravove/settings"
fi
export PULSE_RUNTIME_PATH=$work/pulse PULSE_STATE_PATH=$work/pulse PULSE_SERVER=unix:$work/sound/native
"$soundserver" start "$work/sound"
# PulseAudio alone, or PipeWire's three: the protocol server, PipeWire itself (which runs the
# null sink's graph) and WirePlumber.
sound_servers=()
for name in server pipewire wireplumber; do
    [[ -f $work/sound/$name.pid ]] && sound_servers+=("$(cat "$work/sound/$name.pid")")
done

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
sound_ticks() {
    local pid sum=0
    for pid in "${sound_servers[@]}"; do sum=$((sum + $(ticks "$pid"))); done
    echo "$sum"
}
hz=$(getconf CLK_TCK)
percent() { awk -v t="$(($2 - $1))" -v hz="$hz" -v d="$3" 'BEGIN {printf "%.2f", 100 * t / hz / d}'; }

# The pointer on weston: the test's module, steered through a pipe, answers in a file.
pointer() {
    local before
    before=$(wc -l <"$work/answers")
    echo "$1" >"$work/pointer"
    answered() { [[ $(wc -l <"$work/answers") -gt $before ]]; }
    wait_for answered
}

if [[ $desktop == weston ]]; then
    socket=ruravove-bench
    mkfifo "$work/pointer"
    : >"$work/answers"
    rate=()
    # In mHz.
    if weston --help 2>&1 | grep -q -- --refresh-rate; then
        rate=(--refresh-rate=$((refresh * 1000)))
    fi
    (cd "$work" && exec env RURAVOVE_POINTER_PIPE="$work/pointer" \
        RURAVOVE_POINTER_ANSWERS="$work/answers" \
        weston --backend=headless-backend.so --use-"$renderer" "${rate[@]}" \
        --width=2048 --height=1536 --scale="$scale" --socket=$socket --no-config --idle-time=0 --debug \
        --modules="$build/tests/e2e/libweston_pointer.so" --log="$work/weston.log" \
        --logger-scopes=log >/dev/null 2>&1) &
    pids+=($!)
    wait_for test -S "$XDG_RUNTIME_DIR/$socket"
    display_server=$(pgrep -n -x weston)
    # The protocol while the window comes up (its geometry), and with PICTURES=1 all along.
    WAYLAND_DISPLAY=$socket weston-debug -o "$work/proto.log" proto &
    debug=$!
    pids+=("$debug")
    sleep 0.5
    (in_own_network env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE WAYLAND_DISPLAY=$socket \
        "$build/ruravove") >"$work/client.log" 2>&1 &
    client=$!
    pids+=("$client")
    has_geometry() { grep -q 'set_window_geometry' "$work/proto.log"; }
    wait_for has_geometry
    window_shown() { pointer where && tail -n 1 "$work/answers" | grep -q 'window at'; }
    wait_for window_shown
    sleep 2
    read -r _ _ width height <<<"$(sed -n 's/.*xdg_surface@[0-9]*\.set_window_geometry(\(.*\))$/\1/p' \
        "$work/proto.log" | tail -n 1 | tr -d ',')"
    if [[ ${PICTURES:-0} != 1 ]]; then
        kill "$debug"
        wait "$debug" 2>/dev/null || true
    fi
    left=$(((width - CLIENT_WIDTH) / 2))
    top=$((height - CLIENT_HEIGHT - left))
    start() {
        pointer "move $((left + Check1_MIDDLE_X)) $((top + Check1_MIDDLE_Y))"
        pointer press
        pointer release
    }
elif [[ $desktop == mutter ]]; then
    source "$here/../scripts/lib/mutter.sh"
    # WAYLAND_DEBUG=server logs every request that reaches mutter, XWayland's commits among them.
    [[ ${PICTURES:-0} == 1 ]] && MUTTER_ENV=WAYLAND_DEBUG=server
    mutter_start "1280x800@$refresh"
    display_server=$mutter_pid
    xwayland=$(pgrep -n -x Xwayland -P "$mutter_pid")
    (in_own_network env -u QT_QPA_PLATFORM "$build/ruravove") >"$work/client.log" 2>&1 &
    client=$!
    pids+=("$client")
    window=$(xdotool search --sync --onlyvisible --name "Velkor's Ruravove" | head -1)
    sleep 2
    start() {
        local x y
        read -r x y <<<"$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $4}
            /Absolute upper-left Y/ {y = $4} END {print x, y}')"
        mutter_input move $((x + Check1_MIDDLE_X)) $((y + Check1_MIDDLE_Y))
        mutter_input press 1
        mutter_input release 1
        mutter_input move 1279 799
    }
else
    xsession_start 2048x1536  # room for the window at scale 2
    display_server=$(pgrep -n -x Xvfb -P "$$" || pgrep -n -x Xvfb)
    client_env=(QT_QPA_PLATFORM=xcb)
    if [[ $scale != 1 ]]; then
        if [[ $scale_by == dpi ]]; then
            xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER \
                "$(printf 'Xft.dpi:\t%s' "$(awk -v s="$scale" 'BEGIN {print 96 * s}')")"
        else
            client_env+=(QT_SCALE_FACTOR="$scale")
        fi
    fi
    if [[ $client_kind == gtick ]]; then
        gtick >"$work/client.log" 2>&1 &
        client=$!
        window=$(xdotool search --sync --onlyvisible --name '^GTick' | head -1)
        start() { xdotool key --window "$window" space; }  # its Start button has the focus
    else
        (in_own_network env "${client_env[@]}" "${PROGRAM:-$build/ruravove}") >"$work/client.log" 2>&1 &
        client=$!
        window=$(xdotool search --sync --name "Velkor's Ruravove" | head -1)
        start() {
            local s=1
            [[ $scale != 1 ]] && s=$scale
            xdotool mousemove --window "$window" \
                "$(awk -v s="$s" -v x="$Check1_MIDDLE_X" 'BEGIN {printf "%d", x * s}')" \
                "$(awk -v s="$s" -v y="$Check1_MIDDLE_Y" 'BEGIN {printf "%d", y * s}')" click 1
        }
    fi
    pids+=("$client")
    sleep 2
fi

# Standing, then swinging.
c0=$(ticks "$client") d0=$(ticks "$display_server") s0=$(sound_ticks)
sleep "$stand"
c1=$(ticks "$client") d1=$(ticks "$display_server") s1=$(sound_ticks)
start
streaming() { [[ -n $(pactl list short sink-inputs) ]]; }
wait_for streaming
sleep 3
if [[ -n ${STAT:-} ]]; then
    perf stat -x, -e "$STAT" -o "$work/stat.csv" -p "$client" -- sleep "$seconds" &
    stat_pid=$!
fi
if [[ -n ${PERF:-} ]]; then
    perf record --call-graph dwarf,16384 -F "${PERF_FREQ:-499}" -o "$PERF" -p "$client" -- sleep "$seconds" 2>/dev/null &
    perf_pid=$!
fi
proto=$work/proto.log
[[ $desktop == mutter ]] && proto=$mutter_dir/mutter.log
swing_from=$( (wc -l <"$proto") 2>/dev/null || echo 0)
# Per thread: name, CPU ticks, voluntary and involuntary context switches.
threads() {
    local task
    for task in /proc/"$client"/task/*; do
        printf '%s %s %s %s\n' "$(tr ' ' _ <"$task/comm")" "$(awk '{print $14 + $15}' "$task/stat")" \
            "$(awk '/^voluntary_ctxt/ {print $2}' "$task/status")" \
            "$(awk '/^nonvoluntary_ctxt/ {print $2}' "$task/status")"
    done
}
[[ ${THREADS:-0} == 1 ]] && threads >"$work/threads0"
c2=$(ticks "$client") d2=$(ticks "$display_server") s2=$(sound_ticks)
[[ -n ${xwayland:-} ]] && x2=$(ticks "$xwayland")
sleep "$seconds"
c3=$(ticks "$client") d3=$(ticks "$display_server") s3=$(sound_ticks)
[[ -n ${xwayland:-} ]] && x3=$(ticks "$xwayland")
[[ ${THREADS:-0} == 1 ]] && threads >"$work/threads1"
if [[ -n ${PERF:-} ]]; then wait "$perf_pid"; fi
if [[ -n ${STAT:-} ]]; then wait "$stat_pid"; fi

echo "standing_client_cpu_percent $(percent "$c0" "$c1" "$stand")"
echo "standing_display_cpu_percent $(percent "$d0" "$d1" "$stand")"
echo "standing_sound_cpu_percent $(percent "$s0" "$s1" "$stand")"
echo "client_cpu_percent $(percent "$c2" "$c3" "$seconds")"
echo "display_cpu_percent $(percent "$d2" "$d3" "$seconds")"
echo "sound_cpu_percent $(percent "$s2" "$s3" "$seconds")"
[[ -n ${xwayland:-} ]] && echo "xwayland_cpu_percent $(percent "$x2" "$x3" "$seconds")"
if [[ -n ${STAT:-} ]]; then
    awk -F, -v d="$seconds" '$3 != "" && $1 ~ /^[0-9]+$/ {gsub(/[^A-Za-z0-9_]/, "_", $3); printf "%s_per_second %.1f\n", $3, $1 / d}' \
        "$work/stat.csv"
fi
if [[ ${THREADS:-0} == 1 ]]; then
    # A thread's name may repeat; the line order of one listing matches the other's.
    paste -d' ' "$work/threads0" "$work/threads1" | awk -v d="$seconds" -v hz="$hz" '
        {n = $1; k[n]++; if (k[n] > 1) n = n "_" k[n]
         printf "thread_%s_cpu_percent %.2f\nthread_%s_sleeps_per_second %.1f\nthread_%s_preempted_per_second %.1f\n",
             n, 100 * ($6 - $2) / hz / d, n, ($7 - $3) / d, n, ($8 - $4) / d}'
fi
echo "client_rss_mb $(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$client/status")"
if [[ ${PICTURES:-0} == 1 ]]; then
    # Weston's protocol log stamps each request with the compositor's clock, in ms; mutter's
    # (libwayland's) in ms with three decimals. A late picture comes more than 1.5 refreshes
    # after the one before.
    tail -n +"$swing_from" "$proto" | python3 -c '
import re, sys
times = []
for line in sys.stdin:
    m = re.match(r"\[[-\d]+ (\d+):(\d+):(\d+)\.(\d+)\].*rq wl_surface@(\d+)\.commit\(\)", line)
    if m:
        h, mi, s, ms, _ = m.groups()
        times.append(((int(h) * 60 + int(mi)) * 60 + int(s)) * 1000 + int(ms))
        continue
    m = re.match(r"\[\s*(\d+\.\d+)\]\s+wl_surface@\d+\.commit\(\)", line)
    if m: times.append(float(m.group(1)))
gaps = [b - a for a, b in zip(times, times[1:])]
pictures = [g for g in gaps if g > 4]
print("late_pictures_percent %.1f" % (100 * sum(g > 1500 / float(sys.argv[1]) for g in pictures) / max(len(pictures), 1)))
span = (times[-1] - times[0]) / 1000 if len(times) > 1 else 1
print("commits_per_second %.1f" % (len(times) / span))
print("pictures_per_second %.1f" % (sum(g > 4 for g in gaps) / span))
print("longest_gap_ms %.1f" % max(gaps, default=0))
print("paired_commits_percent %.1f" % (100 * sum(g <= 2 for g in gaps) / max(len(gaps), 1)))
' "$refresh"
fi
