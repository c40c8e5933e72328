#!/usr/bin/env bash
# The window under KDE's KWin (its X11 window manager, which takes the session over from
# openbox), with a session bus of its own for its shortcuts: a utility window under KWin's title
# bar, which lets it be closed, in no taskbar, above others while the tick box is ticked; a
# request to minimise it is undone; KWin's close button and Alt+F4 each end it with status 0.
# KEEP_PICTURES=folder keeps the picture of the screen.
source "$(dirname "$0")/session.sh" "$@"
start_session
# KWin, and the shortcut service the bus starts for it, keep their settings in a home of the test,
# and talk to the X server whatever Qt platform the caller names.
mkdir -m 700 "$work/kwin"
kde_home=(HOME="$work/kwin" XDG_RUNTIME_DIR="$work/kwin" XDG_CONFIG_HOME="$work/kwin/.config"
  QT_QPA_PLATFORM=xcb)
bus=$(env "${kde_home[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
pids+=("${bus##*$'\n'}")
# KWin's shortcuts, Alt+F4 among them, go through the shortcut service on the bus: KDE
# Frameworks 5's (Debian 12) starts when asked for, Plasma 6's (Debian 13) with the session only.
kglobalacceld=$(ls /usr/lib/*/libexec/kglobalacceld /usr/libexec/kglobalacceld 2>/dev/null |
  head -n 1 || true)
if [ -n "$kglobalacceld" ]; then
  env "${kde_home[@]}" "$kglobalacceld" >"$work/kglobalacceld.log" 2>&1 &
  pids+=($!)
  shortcut_service() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.kde.kglobalaccel 2>/dev/null | grep -q true
  }
  wait_for shortcut_service
fi
env "${kde_home[@]}" kwin_x11 --replace >"$work/kwin.log" 2>&1 &
pids+=($!)
kwin_manages() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '{print $NF}')
  [ -n "$check" ] && grep -q '"KWin"' <<<"$(xprop -id "$check" _NET_WM_NAME 2>/dev/null || true)"
}
wait_for kwin_manages
# KWin names itself before it manages new windows, and hands its shortcuts to the shortcut
# service later still.
wait_for xsession_decorates_a_window
closes_on_a_key() {
  dbus-send --session --print-reply --dest=org.kde.kglobalaccel /component/kwin \
    org.kde.kglobalaccel.Component.shortcutNames 2>/dev/null | grep -q '"Window Close"'
}
wait_for closes_on_a_key
# The bus started the service; it outlives the bus.
pids+=("$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.GetConnectionUnixProcessID string:org.kde.kglobalaccel |
  awk '/uint32/ {print $2}')")
# The service has the shortcut's name before KWin grabs its key, which on a loaded machine comes
# seconds later: a window that Alt+F4 closes shows the key is KWin's.
alt_f4_closes_a_window() {
  xmessage -title kwin-probe probe 2>/dev/null &
  local probe=$! closed=1 window
  if wait_for xdotool search --onlyvisible --name '^kwin-probe$' >/dev/null 2>&1; then
    window=$(xdotool search --onlyvisible --name '^kwin-probe$' | head -1)
    xdotool windowactivate --sync "$window" key alt+F4 2>/dev/null || true
    ! ended_within "$probe" 2 || closed=0
  fi
  kill "$probe" 2>/dev/null || true
  wait "$probe" 2>/dev/null || true
  return "$closed"
}
wait_for alt_f4_closes_a_window

start_program
wait_for_window
expect "a utility window" grep -q _NET_WM_WINDOW_TYPE_UTILITY <<<"$(xprop -id "$id" _NET_WM_WINDOW_TYPE)"
read -r x y width height <<<"$(geometry)"
expect_eq "client size" "$width $height" "$CLIENT_WIDTH $CLIENT_HEIGHT"
bar=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //' | tr -d ',' | cut -d' ' -f3)
expect "a title bar above the client area" test "$bar" -gt 15
expect "in no taskbar" grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$(net_wm_state)"
expect "KWin lets it be closed" grep -q _NET_WM_ACTION_CLOSE <<<"$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)"
pointer_away
import -window root "$work/kwin.png"
[ -z "${KEEP_PICTURES:-}" ] || cp "$work/kwin.png" "$KEEP_PICTURES/"

expect "above from the start" is_above
click_on Check2  # untick it
expect "not above after unticking" wait_for not_above
click_on Check2  # tick it again
expect "above after ticking again" wait_for is_above

# KWin offers to minimise a utility window; the program shows it again at once.
xdotool windowminimize "$id"
sleep 0.5
shown() { grep -q IsViewable <<<"$(xwininfo -id "$id")"; }
expect "still shown after a request to minimise it" wait_for shown

# KWin's close button, at the title bar's right end.
read -r x y _ <<<"$(geometry)"
xdotool mousemove $((x + CLIENT_WIDTH - 20)) $((y - bar / 2)) click 1
end_of "$program_pid" 2
expect_eq "KWin's close button ends the program within 2 seconds, status" "$ended" 0

start_program
wait_for_window
expect "the new window is the active one" wait_for is_active
xdotool key alt+F4
end_of "$program_pid" 2
expect_eq "Alt+F4 ends the program within 2 seconds, status" "$ended" 0
if [ "$failures" -gt 0 ]; then
  cat "$work/program.log"
  tail -n 20 "$work/kwin.log"
fi
report
