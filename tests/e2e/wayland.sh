#!/usr/bin/env bash
# The program as a Wayland client with DISPLAY unset, under weston's headless backend with the
# pixman renderer and a private runtime folder. The headless backend has no input devices; the
# test's own weston module (wayland/pointer_module.c) gives it a pointer. Checked: the title and
# the fixed size the program asks the compositor for, START and STOP through the ticks on SDL's
# disk output and through the compositor's screenshots, dragging the face moving the window, and
# the close button of the title bar ending the program with status 0 and freeing the lock.
# Usage: wayland.sh <built program> <layout.sh of the build> <pointer module>
source "$(dirname "$0")/session.sh" "$1" "$2"
module=$3
runtime=$work/runtime socket=ruravove-test log=$work/weston.log ticks=$work/ticks.raw
answers=$work/pointer.answers
mkdir -m 700 "$runtime" "$work/home" "$work/shots"
mkfifo "$work/pointer"
: >"$answers"
trap 'echo "FAILED: line $LINENO: $BASH_COMMAND" >&2; tail -n 20 "$answers" "$work/program.log" >&2' ERR

# Sends a command to the pointer module and waits until the compositor has carried it out.
done_commands() { wc -l <"$answers"; }
done_more_than() { [ "$(done_commands)" -gt "$1" ]; }
pointer() {
  local before
  before=$(done_commands)
  echo "$1" >"$work/pointer"
  wait_for done_more_than "$before"
}

# The compositor's place of the window, "X Y", from the pointer module's answer to `where`;
# fails while there is no window.
place() {
  pointer where
  tail -n 1 "$answers" | sed -n 's/.*window at \([0-9-]*\),\([0-9-]*\)$/\1 \2/p' |
    grep .
}
window_shown() { place >/dev/null; }

# A left click at a point of the window's client area.
click() {
  pointer "move $((left + $1)) $((top + $2))"
  pointer press
  pointer release
}

# Bytes of the tick output from byte $1 on that are not silence; the program opens the output
# only while it swings.
sound_from() {
  if [ -e "$ticks" ]; then tail -c +$(($1 + 1)) "$ticks" | tr -d '\0' | wc -c; else echo 0; fi
}

# The client area in a screenshot of the whole screen, to $1.
picture() {
  pointer "move 160 2"  # onto the title bar, off the client area
  rm -f "$work/shots"/*.png
  (cd "$work/shots" && XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket weston-screenshooter)
  read -r x y <<<"$(place)"
  convert "$work"/shots/*.png -crop "${CLIENT_WIDTH}x$CLIENT_HEIGHT+$((x + left))+$((y + top))" +repage "$1"
}

# The client area to $1 once two pictures in a row are equal: the shell fades a new window in.
settled_picture() {
  picture "$work/previous.png"
  for _ in $(seq 20); do
    picture "$1"
    [ "$(differing_pixels "$work/previous.png" "$1")" = 0 ] && return 0
    cp "$1" "$work/previous.png"
  done
  echo "the window did not settle" >&2
  return 1
}

# --debug lets weston-screenshooter take pictures; the proto scope logs every request.
(cd "$work" && exec env RURAVOVE_POINTER_PIPE="$work/pointer" RURAVOVE_POINTER_ANSWERS="$answers" \
  XDG_RUNTIME_DIR="$runtime" \
  weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
  --socket=$socket --no-config --idle-time=0 --debug --modules="$module" \
  --log="$log" --logger-scopes=log,proto >/dev/null 2>&1) &
pids+=($!)
wait_for test -S "$runtime/$socket"

own_network_start
pids+=("$own_network_pid")
(in_own_network env -u DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE WAYLAND_DISPLAY=$socket \
  XDG_RUNTIME_DIR="$runtime" TMPDIR="$work" HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CONFIG_HOME="$work/home/.config" DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus" \
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$ticks" "$program") >>"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
wait_for window_shown

requests() { sed -n "s/.*rq xdg_toplevel@[0-9]*\.$1(\(.*\))$/\1/p" "$log" | tail -n 1; }
expect_eq "title" "$(requests set_title)" "\"$title\""
expect_eq "app id, the name of the menu entry" "$(requests set_app_id)" "\"io.github.velkor.ruravove\""
# Qt draws the title bar and border into the window's surface: the client area lies inside the
# window geometry by the border's width at the sides and bottom.
read -r _ _ width height <<<"$(sed -n 's/.*xdg_surface@[0-9]*\.set_window_geometry(\(.*\))$/\1/p' "$log" |
  tail -n 1 | tr -d ',')"
left=$(((width - CLIENT_WIDTH) / 2))
top=$((height - CLIENT_HEIGHT - left))
expect "a border around the client area" test "$left" -ge 0 -a "$top" -gt "$left"
# The size is fixed. Qt 6.4 gives it as the client area's, Qt 6.8 as the window geometry's, title
# bar and border included, which is what xdg-shell means.
expect_eq "largest size, the smallest" "$(requests set_max_size)" "$(requests set_min_size)"
expect "the fixed size, the client area's or the window's" \
  grep -qxF -e "$CLIENT_WIDTH, $CLIENT_HEIGHT" -e "$width, $height" <<<"$(requests set_min_size)"

settled_picture "$work/rest.png"
expect_eq "no sound before START" "$(sound_from 0)" 0
# shellcheck disable=SC2046  # two numbers
click $(middle_of Check1)  # START
sleep 1.5
expect "ticks after START" test "$(sound_from 0)" -gt 0
picture "$work/swinging.png"
expect "the pendulum swings" test "$(differing_pixels "$work/rest.png" "$work/swinging.png")" -gt 0
# shellcheck disable=SC2046
click $(middle_of Check1)  # STOP
sleep 0.3
stopped_at=$(stat -c %s "$ticks")
sleep 1.5
expect_eq "no tick after STOP" "$(sound_from "$stopped_at")" 0
settled_picture "$work/stopped.png"
expect_eq "pixels that differ from the rest pose after STOP" \
  "$(differing_pixels "$work/rest.png" "$work/stopped.png")" 0

# Dragging the face hands the move to the compositor.
read -r x y <<<"$(place)"
grab_x=$((x + left + 150)) grab_y=$((y + top + 250))
pointer "screen $grab_x $grab_y"
pointer press
for step in 1 2 3 4; do pointer "screen $((grab_x + 20 * step)) $((grab_y + 10 * step))"; done
pointer release
read -r moved_x moved_y <<<"$(place)"
expect_eq "the window after dragging the face by 80,40" "$moved_x $moved_y" "$((x + 80)) $((y + 40))"

# The close button of Qt's title bar, 17 pixels in from the window's right edge.
pointer "move $((width - 17)) 13"
pointer press
pointer release
end_of "$program_pid" 2
expect_eq "closing ends the program within 2 seconds, status" "$ended" 0
expect "closing freed the lock" flock -n "$runtime/ruravove-$(id -u).lock" true
if [ "$failures" -gt 0 ]; then
  tail -n 20 "$answers"
  cat "$work/program.log"
fi
report
