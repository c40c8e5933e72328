# Sourced by the scripts that need GNOME's compositor: mutter's headless backend with one
# virtual monitor and XWayland, on a session bus of its own, in a runtime folder of its own, and
# a pointer and keyboard for it through its RemoteDesktop interface (mutter_input.py).
#
#   mutter_start [monitor]   WxH@Hz, 1280x800@60 unless given; exports DISPLAY, XAUTHORITY,
#                            WAYLAND_DISPLAY, XDG_SESSION_TYPE, XDG_RUNTIME_DIR and the bus's
#                            address once XWayland answers; mutter's process id in $mutter_pid
#   mutter_input COMMAND     sends one command to the pointer and keyboard and waits until
#                            mutter has it: "move X Y" (on the screen), "by DX DY",
#                            "press|release 1|2|3", "key KEYSYM down|up"
#   mutter_stop              ends it all and removes its files; call it on exit
#
# MUTTER_ENV (words NAME=value) goes into mutter's environment, WAYLAND_DEBUG=server for one.

mutter_pids=()
mutter_dir=
mutter_pid=

mutter_start() {
  # XWayland's sockets go into /tmp/.X11-unix, which the system makes at its start; mutter 48
  # refuses to start XWayland without it. A fresh /tmp (a chroot's) lacks it: root makes it as
  # the system does.
  if [ ! -d /tmp/.X11-unix ] && [ "$(id -u)" -eq 0 ]; then install -d -m 1777 /tmp/.X11-unix; fi
  mutter_dir=$(mktemp -d "${TMPDIR:-/tmp}/mutter.XXXXXX")
  mkdir -m 700 "$mutter_dir/runtime" "$mutter_dir/home"
  export XDG_RUNTIME_DIR=$mutter_dir/runtime WAYLAND_DISPLAY=ruravove-mutter XDG_SESSION_TYPE=wayland
  local bus
  bus=$(HOME=$mutter_dir/home dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
  mutter_pids+=("${bus##*$'\n'}")
  # The command mutter starts gets XWayland's display and authority: it writes them down. The
  # settings come from their defaults (Alt+F4 closes), never from the user's.
  # shellcheck disable=SC2086  # words
  HOME=$mutter_dir/home GSETTINGS_BACKEND=memory env ${MUTTER_ENV:-} \
    mutter --headless --wayland --virtual-monitor "${1:-1280x800@60}" \
    --wayland-display="$WAYLAND_DISPLAY" -- \
    sh -c "echo \$\$ >'$mutter_dir/child' && env >'$mutter_dir/env.part' &&
      mv '$mutter_dir/env.part' '$mutter_dir/env' && exec sleep infinity" \
    >"$mutter_dir/mutter.log" 2>&1 &
  mutter_pid=$!
  mutter_pids+=("$mutter_pid")
  if ! wait_for test -s "$mutter_dir/env"; then
    echo "mutter did not start:" >&2
    tail -n 20 "$mutter_dir/mutter.log" >&2
    return 1
  fi
  mutter_pids+=("$(cat "$mutter_dir/child")")
  DISPLAY=$(sed -n 's/^DISPLAY=//p' "$mutter_dir/env")
  XAUTHORITY=$(sed -n 's/^XAUTHORITY=//p' "$mutter_dir/env")
  export DISPLAY XAUTHORITY
  mkfifo "$mutter_dir/input"
  : >"$mutter_dir/input.answers"
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/mutter_input.py" "$mutter_dir/input" \
    "$mutter_dir/input.answers" 2>"$mutter_dir/input.log" &
  mutter_pids+=($!)
  exec {mutter_input_fd}>"$mutter_dir/input"
  wait_for grep -q "^ready" "$mutter_dir/input.answers" &&
    wait_for xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null
}

mutter_input() {
  local before
  before=$(wc -l <"$mutter_dir/input.answers")
  echo "$*" >&"$mutter_input_fd"
  mutter_answered() { [ "$(wc -l <"$mutter_dir/input.answers")" -gt "$before" ]; }
  wait_for mutter_answered || {
    cat "$mutter_dir/input.log" >&2
    return 1
  }
}

mutter_stop() {
  local pid
  [ -z "${mutter_input_fd:-}" ] || exec {mutter_input_fd}>&-
  mutter_input_fd=
  for pid in "${mutter_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${mutter_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  mutter_pids=()
  [ -z "$mutter_dir" ] || rm -rf "$mutter_dir"
  mutter_dir=
}
