#!/usr/bin/env bash
# End-to-end tick timing through a private sound server (scripts/lib/soundserver.sh) with a null
# sink at 48 kHz.
#
#   bench/tick_timing/run.sh player BUILD_DIR [SECONDS] [--load]
#       tick_timing_player plays Klack.wav every 499.618 ms with exact instants; gives the
#       intervals, the latency from each instant to its tick at the server, and CPU figures.
#   bench/tick_timing/run.sh program BUILD_DIR [SECONDS] [--load]
#       the program itself under Xvfb and openbox, START clicked by xdotool; gives the
#       intervals and CPU, and first the CPU while it stands (STAND seconds, default 10).
#   bench/tick_timing/run.sh gtick BUILD_DIR [SECONDS] [--load]
#       Debian's gtick metronome the same way, at its default 75 BPM, as a yardstick.
#
# --load keeps every core busy with two other processes each meanwhile. In program mode TOP=24..300 drags
# the weight to that top before START (give BEAT_MS to match). With KEEP=DIR the recording,
# the instants and the onsets found are left in DIR. BEAT_MS sets the beat (player mode: also
# the interval it plays at). SETTINGS=FILE (program mode) starts the program with FILE as its
# remembered settings (beats to the bar, the bell, volume, the trainer, silent bars); GAP_MS
# sets the least time between two onsets the analysis looks for (100 ms; longer where a bell
# rings on past it). Needs pulseaudio (or PipeWire), pulseaudio-utils and python3; the
# program mode also xvfb and xdotool.
set -euo pipefail

mode=${1:?player, program or gtick}
build=$(cd "${2:?build directory}" && pwd)
seconds=${3:-60}
load=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/xsession.sh"
source "$here/../../scripts/lib/own-network.sh"
source "$build/layout.sh"
source "$here/weight.sh"
beat_ms=${BEAT_MS:-499.618}  # pi * 750000 / (36 * 131), the start-up tempo
[[ $mode == gtick ]] && beat_ms=800

# A PULSE_LATENCY_MSEC given is the client's alone: the server and the recorder keep theirs.
client_env=()
[[ -n ${PULSE_LATENCY_MSEC+set} ]] && client_env=(PULSE_LATENCY_MSEC="$PULSE_LATENCY_MSEC")
unset PULSE_LATENCY_MSEC
work=$(mktemp -d /tmp/tick-timing.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    xsession_stop
    "$here/../../scripts/lib/soundserver.sh" stop "$work/sound"
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
own_network_start
pids+=("$own_network_pid")

# A runtime folder of our own, so runs side by side each hold the program's lock; and settings
# of our own, none unless given.
export XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work XDG_CONFIG_HOME=$work/config
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus  # nor the user's session bus
mkdir -m 700 "$XDG_RUNTIME_DIR"
if [[ -n ${SETTINGS:-} ]]; then
    mkdir -p "$XDG_CONFIG_HOME/ruravove"
    cp "$SETTINGS" "$XDG_CONFIG_HOME/ruravove/settings"
fi
# A server of our own, so no desktop sound and no other client takes part.
export PULSE_SERVER=unix:$work/sound/native
SOUNDSERVER_LOG_LEVEL=debug "$here/../../scripts/lib/soundserver.sh" start "$work/sound"
server=$(cat "$work/sound/server.pid")
pids+=("$server")

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

if [[ $load == --load ]]; then
    for _ in $(seq $((2 * $(nproc)))); do
        timeout $((seconds + 40)) sh -c 'while :; do :; done' &
        pids+=("$!")
    done
fi

if [[ $mode == player ]]; then
    env "${client_env[@]}" "$build/bench/tick_timing/tick_timing_player" "$build/Klack.wav" "$beat_ms" \
        $((seconds + 16)) "$work/instants.txt" &
    client=$!
else
    command -v Xvfb xdotool openbox >/dev/null
    xsession_start
    if [[ $mode == gtick ]]; then
        gtick >/dev/null 2>&1 &
    else
        (in_own_network env "${client_env[@]}" "$build/ruravove") &
    fi
    client=$!
fi
pids+=("$client")

hz=$(getconf CLK_TCK)
percent() { awk -v a="$2" -v b="$1" -v hz="$hz" -v t="$3" 'BEGIN { printf "%.2f", 100 * (a - b) / hz / t }'; }
if [[ $mode == program ]]; then
    window=$(xdotool search --sync --name "Velkor's Ruravove" | head -1)
    # The window shown and standing: the program and the server at rest.
    stand=${STAND:-10}
    sleep 2
    server_s=$(cpu_ticks "$server")
    client_s=$(cpu_ticks "$client")
    sleep "$stand"
    standing_server=$(percent "$server_s" "$(cpu_ticks "$server")" "$stand")
    standing_client=$(percent "$client_s" "$(cpu_ticks "$client")" "$stand")
fi

if [[ $mode == program ]]; then
    [[ -n ${TOP:-} ]] && drag_weight "$window" "$TOP"
    # The middle of START in window coordinates; override with START_X / START_Y.
    xdotool mousemove --window "$window" "${START_X:-$Check1_MIDDLE_X}" \
        "${START_Y:-$Check1_MIDDLE_Y}" click 1
elif [[ $mode == gtick ]]; then
    # Its Start button has the focus.
    window=$(xdotool search --sync --onlyvisible --name '^GTick' | head -1)
    sleep 1
    xdotool key --window "$window" space
fi
# Wait for the client's stream, then for the first ticks.
for _ in $(seq 100); do [[ -n $(pactl list short sink-inputs) ]] && break; sleep 0.1; done
sleep 4

# CPU of the server and the client over 10 s without the recorder, then while recording.
server_0=$(cpu_ticks "$server")
client_0=$(cpu_ticks "$client")
sleep 10
server_1=$(cpu_ticks "$server")
client_1=$(cpu_ticks "$client")
first_frame_ms=$(python3 "$here/record_monitor.py" ticks.monitor "$seconds" "$work/ticks.wav")
server_2=$(cpu_ticks "$server")
client_2=$(cpu_ticks "$client")

echo "mode $mode${load:+ $load}, $seconds s recorded from the null sink's monitor at 48 kHz"
args=(--beat-ms "$beat_ms" --gap-ms "${GAP_MS:-100}")
if [[ $mode == player ]]; then
    wait "$client" || true
    args+=(--instants "$work/instants.txt" --first-frame-ms "$first_frame_ms")
fi
python3 "$here/tick_onsets.py" "$work/ticks.wav" "${args[@]}" --onsets "$work/onsets.txt"
if [[ -n ${KEEP:-} ]]; then
    mkdir -p "$KEEP"
    cp "$work"/ticks.wav "$work"/onsets.txt "$work"/sound/server.log "$KEEP"/
    [[ -f $work/instants.txt ]] && cp "$work/instants.txt" "$KEEP"/
    echo "$first_frame_ms" > "$KEEP/first_frame_ms.txt"
fi
if [[ $mode == program ]]; then
    echo "standing_server_cpu_percent $standing_server"
    echo "standing_client_cpu_percent $standing_client"
fi
echo "server_underruns $(grep -c 'Implicit underrun\|Underrun on' "$work/sound/server.log" || true)"
echo "server_cpu_percent $(percent "$server_0" "$server_1" 10)"
echo "client_cpu_percent $(percent "$client_0" "$client_1" 10)"
echo "server_cpu_percent_while_recording $(percent "$server_1" "$server_2" "$seconds")"
echo "client_cpu_percent_while_recording $(percent "$client_1" "$client_2" "$seconds")"
