# Sourced by the scripts that need a private X session: Xvfb on a display that the server picks
# and locks itself, so sessions started side by side never share one, with openbox in a home of
# its own, so it runs with its default key bindings (alt+F4 closes).
#
#   xsession_start [screen size]   1024x768 unless given; exports DISPLAY once openbox manages it
#   xsession_stop                  ends the session and removes its files; call it on exit
#
# The files of the session (the servers' logs among them) lie in $xsession_dir.

xsession_pids=()
xsession_dir=
xsession_socket=  # the display's socket file as Xvfb made it: its inode

# Runs a command every 50 ms until it succeeds; fails after 30 seconds. The budget is wide
# because sessions started side by side on a small machine take seconds to come up; a check that
# passes waits no longer for it.
wait_for() {
  local deadline=$((${EPOCHREALTIME/./} + 30000000))
  until "$@"; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

xsession_wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Succeeds when a probe window gets decorated within 2 seconds of showing up. openbox names itself
# on the root before its start-up is over, and a window mapped in between is never managed: it
# stays unmapped for good. The probe itself may take long to show up on a loaded machine: that
# wait is the session's budget, not openbox's 2 seconds.
xsession_probe_shown() { xdotool search --name '^xsession-probe$' 2>/dev/null | head -1 | grep -q .; }
xsession_decorates_a_window() {
  xmessage -title xsession-probe -geometry 40x20+0+0 probe 2>/dev/null &
  local probe=$! decorated=1 window _
  if wait_for xsession_probe_shown; then
    window=$(xdotool search --name '^xsession-probe$' 2>/dev/null | head -1)
    for _ in $(seq 40); do
      if xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
        decorated=0
        break
      fi
      sleep 0.05
    done
  fi
  kill "$probe" 2>/dev/null || true
  wait "$probe" 2>/dev/null || true
  return "$decorated"
}

xsession_answers() { xprop -root >/dev/null 2>&1; }

# An X server in a network namespace of its own sees none of the other servers' abstract
# sockets: it takes the number of one that runs and puts its own socket file in place of that
# one's, and the clients of that server that connect through the file (the tests' programs, in
# namespaces of their own) reach this one instead. Such a namespace comes with a user namespace
# of its own (unshare -rn), which maps only some users: the machine's maps them all.
xsession_in_machines_network() {
  [ "$(awk '{print $3}' /proc/self/uid_map)" = 4294967295 ]
}

# Succeeds when the display's socket file is no longer the one Xvfb made, as after a server
# started in a network namespace of its own replaced it.
xsession_socket_replaced() {
  [ "$(stat -c %i "/tmp/.X11-unix/X${DISPLAY#:}" 2>/dev/null)" != "$xsession_socket" ]
}

# Succeeds once openbox, process $1, names itself on the root or has ended.
xsession_wm_ready_or_ended() { xsession_wm_ready || ! kill -0 "$1" 2>/dev/null; }

# One try at the session: on a loaded machine openbox now and then fails to open a display that
# Xvfb has just announced, or misses every window; the next try starts both anew.
xsession_try() {
  xsession_dir=$(mktemp -d "${TMPDIR:-/tmp}/xsession.XXXXXX")
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp \
    3>"$xsession_dir/display" 2>"$xsession_dir/xvfb.log" &
  xsession_pids+=($!)
  if ! wait_for test -s "$xsession_dir/display"; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  DISPLAY=":$(cat "$xsession_dir/display")"
  export DISPLAY
  if ! wait_for xsession_answers; then
    echo "Xvfb does not answer on $DISPLAY" >&2
    return 1
  fi
  xsession_socket=$(stat -c %i "/tmp/.X11-unix/X${DISPLAY#:}")
  mkdir -m 700 "$xsession_dir/home"
  HOME=$xsession_dir/home XDG_CONFIG_HOME=$xsession_dir/home/.config openbox --sm-disable \
    >"$xsession_dir/openbox.log" 2>&1 &
  local openbox=$!
  xsession_pids+=("$openbox")
  if ! wait_for xsession_wm_ready_or_ended "$openbox" || ! kill -0 "$openbox" 2>/dev/null ||
    ! wait_for xsession_decorates_a_window; then
    echo "openbox did not manage a window" >&2
    return 1
  fi
}

xsession_start() {
  local attempt
  if ! xsession_in_machines_network; then
    echo "xsession: no X server in a network namespace of its own: it would take the place of" \
      "another X server's socket file" >&2
    return 1
  fi
  for attempt in 1 2 3; do
    xsession_try "$@" && return 0
    echo "X session, try $attempt of 3: Xvfb's and openbox's logs:" >&2
    cat "$xsession_dir/xvfb.log" "$xsession_dir/openbox.log" >&2 || true
    xsession_stop
  done
  return 1
}

xsession_stop() {
  local pid
  for pid in "${xsession_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${xsession_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  xsession_pids=()
  [ -z "$xsession_dir" ] || rm -rf "$xsession_dir"
  xsession_dir=
}
