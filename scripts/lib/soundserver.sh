#!/usr/bin/env bash
# A private sound server for tests and benchmarks, never the user's: everything it has lives in
# DIR. Clients reach it through the PulseAudio protocol at unix:DIR/native, where a null sink
# "ticks" (48 kHz, stereo) is the default sink and "ticks.monitor" records what it plays.
#
#   soundserver.sh start DIR   starts it (or, after the protocol server was killed, that
#                              server again) and waits until it answers; its process id, the
#                              one to stop or kill to take the server away, is in DIR/server.pid
#   soundserver.sh stop DIR    ends every process it started in DIR
#   soundserver.sh sink DIR off|on   unloads the sink "ticks", leaving the server without any,
#                              or loads it again as the default sink
#   soundserver.sh kind        prints which server start would use: pulseaudio or pipewire
#
# PulseAudio where it is installed (as on CI). Where PipeWire is the system's sound server,
# pulseaudio cannot be installed beside it: there a PipeWire of our own runs, with WirePlumber
# as the session manager (its device monitors off, so it never opens a real sound card) on a
# D-Bus of its own, and pipewire-pulse for the protocol, all with runtime and configuration
# folders in DIR.
# SOUNDSERVER_LOG_LEVEL=debug makes PulseAudio log in detail to DIR/server.log.
# SOUNDSERVER_ROOT=ROOT (run as root) starts the sound server of another release's root, one
# that scripts/trial made, in place of the machine's: chrooted there, in a mount namespace of
# its own where DIR has the same path, so clients on the machine reach it at unix:DIR/native.
# Its processes are the machine's, so stop, sink and the pids in DIR work as without it; kind
# tells that root's server.
set -euo pipefail

kind() {
  if [ -n "${SOUNDSERVER_ROOT:-}" ]; then
    SOUNDSERVER_ROOT= chroot "$SOUNDSERVER_ROOT" env PATH=/usr/bin:/bin bash -s kind <"$0"
    return
  fi
  if command -v pulseaudio >/dev/null; then
    echo pulseaudio
  elif command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null &&
    command -v wireplumber >/dev/null && command -v dbus-daemon >/dev/null; then
    echo pipewire
  else
    echo "no sound server: install pulseaudio, or pipewire, pipewire-pulse, wireplumber and dbus-daemon" >&2
    return 1
  fi
}

# Runs a server in the background with its output in DIR/server.log; records its pid.
launch() {
  local name=$1
  shift
  "$@" >>"$dir/server.log" 2>&1 </dev/null &
  echo "$!" >>"$dir/pids"
  echo "$!" >"$dir/$name.pid"
}

alive() { [ -f "$dir/$1.pid" ] && kill -0 "$(cat "$dir/$1.pid")" 2>/dev/null; }

answers() { PULSE_SERVER=unix:$dir/native pactl info >/dev/null 2>&1; }

wait_until() {
  local _
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  echo "the private sound server in $dir did not come up; its log:" >&2
  cat "$dir/server.log" >&2 || true
  return 1
}

start_pulseaudio() {
  cat >"$dir/server.pa" <<PA
load-module module-null-sink sink_name=ticks rate=48000 channels=2
set-default-sink ticks
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
PA
  PULSE_RUNTIME_PATH=$dir/state PULSE_STATE_PATH=$dir/state launch server \
    pulseaudio -n -F "$dir/server.pa" --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    --log-level="${SOUNDSERVER_LOG_LEVEL:-notice}" --log-time=1
  wait_until answers
}

socket_up() { [ -S "$dir/state/runtime/pipewire-0" ]; }
bus_up() { [ -S "$dir/state/bus" ]; }

start_pipewire() {
  local state=$dir/state
  mkdir -p -m 700 "$state/runtime"
  # No device of the machine is opened: WirePlumber 0.4 reads this Lua after the system's
  # 50-*-config.lua, 0.5 this fragment of its SPA-JSON configuration after the system's (0.5
  # notes the Lua files in its log as old, and reads none of them).
  local config=$state/config/wireplumber
  mkdir -p "$config/main.lua.d" "$config/bluetooth.lua.d" "$config/wireplumber.conf.d"
  cat >"$config/main.lua.d/60-private-server.lua" <<LUA
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false
LUA
  echo "bluez_monitor.enabled = false" >"$config/bluetooth.lua.d/60-private-server.lua"
  cat >"$config/wireplumber.conf.d/99-private-server.conf" <<CONF
wireplumber.profiles = {
  main = {
    hardware.audio = disabled
    hardware.bluetooth = disabled
    hardware.video-capture = disabled
  }
}
CONF
  # Once the tests take the last sink away there is none, as with PulseAudio: PipeWire 1.x's
  # pulse server would put a stand-in ("auto_null") in its place.
  mkdir -p "$state/config/pipewire/pipewire-pulse.conf.d"
  cat >"$state/config/pipewire/pipewire-pulse.conf.d/99-private-server.conf" <<CONF
pulse.properties = {
  pulse.cmd.always-sink = false
}
CONF
  # Nothing of the desktop's session reaches it: a bus of its own (WirePlumber needs one), no
  # display, no PipeWire of the user's.
  local env=(env -u DISPLAY -u WAYLAND_DISPLAY -u PIPEWIRE_REMOTE -u PIPEWIRE_RUNTIME_DIR
    DBUS_SESSION_BUS_ADDRESS="unix:path=$state/bus" XDG_RUNTIME_DIR="$state/runtime"
    XDG_CONFIG_HOME="$state/config" XDG_STATE_HOME="$state" PULSE_RUNTIME_PATH="$dir")
  if ! alive pipewire; then
    launch bus dbus-daemon --session --nofork --nopidfile --address="unix:path=$state/bus"
    wait_until bus_up
    launch pipewire "${env[@]}" pipewire
    wait_until socket_up
    launch wireplumber "${env[@]}" wireplumber
  fi
  launch server "${env[@]}" pipewire-pulse
  wait_until answers
  # A sink of the protocol server's own: it goes when that server is killed, and comes back
  # with it.
  PULSE_SERVER="unix:$dir/native" pactl load-module module-null-sink sink_name=ticks rate=48000 \
    channels=2 >/dev/null
  # WirePlumber keeps the default sink, once it is up.
  wait_until default_sink_set
}

default_sink_set() { PULSE_SERVER="unix:$dir/native" pactl set-default-sink ticks 2>/dev/null; }

start_in_root() {
  local root
  root=$(cd "$SOUNDSERVER_ROOT" && pwd)
  unshare --mount bash -c '
    set -e
    root=$1 dir=$2 script=$3
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mount --rbind /sys "$root/sys"
    mkdir -p "$root$dir"
    mount --bind "$dir" "$root$dir"
    exec chroot "$root" env -i HOME="$dir" PATH=/usr/bin:/bin:/usr/sbin:/sbin \
      bash -s start "$dir" <"$script"
  ' start_in_root "$root" "$dir" "$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
}

start() {
  mkdir -p "$dir/state"
  # A killed server leaves its socket behind.
  rm -f "$dir/native"
  if [ -n "${SOUNDSERVER_ROOT:-}" ]; then
    start_in_root
    return
  fi
  case $(kind) in
    pulseaudio) start_pulseaudio ;;
    pipewire) start_pipewire ;;
  esac
}

stop() {
  [ -f "$dir/pids" ] || return 0
  local pid
  # Stopped processes (a test's hung server) take a SIGTERM only once continued.
  while read -r pid; do kill -TERM "$pid" 2>/dev/null && kill -CONT "$pid" 2>/dev/null; done \
    <"$dir/pids" || true
  for _ in $(seq 50); do
    local running=0
    while read -r pid; do kill -0 "$pid" 2>/dev/null && running=1; done <"$dir/pids"
    [ "$running" -eq 0 ] && break
    sleep 0.1
  done
  while read -r pid; do kill -KILL "$pid" 2>/dev/null || true; done <"$dir/pids"
  rm -f "$dir/pids"
}

# A server with no sink at all, as a headless one or one whose last device went.
sink() {
  local pactl=(env PULSE_SERVER="unix:$dir/native" pactl)
  case $1 in
    off) "${pactl[@]}" unload-module module-null-sink ;;
    on)
      "${pactl[@]}" load-module module-null-sink sink_name=ticks rate=48000 channels=2 >/dev/null
      "${pactl[@]}" set-default-sink ticks
      ;;
    *)
      echo "usage: $0 sink DIR off|on" >&2
      return 2
      ;;
  esac
}

case ${1:-} in
  start | stop)
    dir=$(mkdir -p "${2:?folder of the server}" && cd "$2" && pwd)
    "$1"
    ;;
  sink)
    dir=$(cd "${2:?folder of the server}" && pwd)
    sink "${3:-}"
    ;;
  kind) kind ;;
  *)
    echo "usage: $0 start|stop DIR, $0 sink DIR off|on, or $0 kind" >&2
    exit 2
    ;;
esac
