#!/usr/bin/env bash
# The window on GNOME's compositor: headless mutter with XWayland, the program started with
# DISPLAY, WAYLAND_DISPLAY and XDG_SESSION_TYPE=wayland as in a GNOME session, driven through
# mutter's own pointer and keyboard (its RemoteDesktop interface). Checked: centred at its size
# under mutter's title bar with the title and a close button; no taskbar entry, no minimise;
# above another window while the tick box is ticked and not once unticked; dragging the face
# moves it; it swings and ticks, what it draws each pass (its window's damage in the X server)
# is bands, not the window, and so is what XWayland hands mutter (in mutter's protocol log), or
# under mutter 48's frame their bounding box; mutter's close button and Alt+F4 each end it with
# status 0.
# KEEP_PICTURES=folder keeps the pictures taken.
source "$(dirname "$0")/mutter_session.sh" "$@"
ticks=$work/ticks.raw

# The program as GNOME starts it: through XWayland, since DISPLAY is set.
start_program() {
  (in_own_network env -u QT_QPA_PLATFORM HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" \
    XDG_CONFIG_HOME="$work/home/.config" \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$ticks" "$program") >>"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
}

# Bytes of the tick output from byte $1 on that are not silence.
sound_from() {
  if [ -e "$ticks" ]; then tail -c +$(($1 + 1)) "$ticks" | tr -d '\0' | wc -c; else echo 0; fi
}

# A click with the left button at a point of the screen.
click_screen() {
  mutter_input move "$1" "$2"
  mutter_input press 1
  mutter_input release 1
}
# ... and at a point of the window's client area, or on the middle of the control named $1.
click_client() {
  read -r cx cy _ <<<"$(geometry)"
  click_screen $((cx + $1)) $((cy + $2))
}
# shellcheck disable=SC2046  # two numbers
click_on() { click_client $(middle_of "$1"); }
pointer_away() { mutter_input move 1270 790; }

keep() { [ -z "${KEEP_PICTURES:-}" ] || cp "$@" "$KEEP_PICTURES/"; }

# The title bar's height, from the window manager's frame extents: left, right, top, bottom.
title_bar() { xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //' | tr -d ',' | cut -d' ' -f3; }

MUTTER_ENV=WAYLAND_DEBUG=server mutter_start 1280x800@60
start_program
wait_for_window

expect_eq "title" "$(xdotool getwindowname "$id")" "$title"
read -r x y width height <<<"$(geometry)"
expect_eq "client size" "$width $height" "$CLIENT_WIDTH $CLIENT_HEIGHT"
bar=$(title_bar)
expect "a title bar above the client area" test "$bar" -gt 20
# Centred across the 1280 pixels, its centre at 45 % of the 800 (the frame's outer size
# 314 x 533, as the window is placed before it is decorated).
expect_eq "the frame's top left corner" "$x $((y - bar))" "483 94"
expect "in no taskbar" grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$(net_wm_state)"
actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
expect "mutter lets it be closed" grep -q _NET_WM_ACTION_CLOSE <<<"$actions"
lacks() { ! grep -q "$1" <<<"$2"; }
for action in MINIMIZE MAXIMIZE_HORZ RESIZE; do
  expect "mutter offers no $action" lacks "_NET_WM_ACTION_$action" "$actions"
done

# mutter draws its frame into an X window around the program's (mutter 48 with room for its
# shadow all round): the title bar is there above the client area, with the title's and the
# button's pixels on the bar's own colour.
frame=$(xwininfo -id "$id" -children | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
read -r inset_x inset_y <<<"$(xwininfo -id "$id" |
  awk '/Relative upper-left X/ {x = $4} /Relative upper-left Y/ {y = $4} END {print x, y}')"
pointer_away
import -window "$frame" "$work/mutter-frame.png"
keep "$work/mutter-frame.png"
colours=$(convert "$work/mutter-frame.png" \
  -crop "${width}x$((bar - 4))+$inset_x+$((inset_y - bar + 2))" +repage -unique-colors -format %w info:)
expect "the title bar has its title and close button drawn ($colours colours)" test "$colours" -gt 20

# Stacking: a window over half of it, raised by a click on its own half. Headless mutter 48 now
# and then hands that window no pointer events at all (XWayland never sees the pointer enter
# it): it is then raised as a taskbar raises it, by a request to activate it.
open_cover $((x + 150)) $((y + 100))
# Succeeds once XWayland has the pointer over the other window, within a second.
pointer_on_cover() {
  local _
  for _ in $(seq 20); do
    [ "$(xdotool getmouselocation | sed -n 's/.*window:\([0-9]*\).*/\1/p')" != "$cover" ] || return 0
    sleep 0.05
  done
  return 1
}
raise_cover() {
  mutter_input move $((x + CLIENT_WIDTH + 100)) $((y + 250))
  if pointer_on_cover; then
    mutter_input press 1
    mutter_input release 1
  else
    echo "mutter hands the other window no pointer events: activating it instead"
    xdotool windowactivate "$cover" 2>/dev/null || true
  fi
  sleep 0.3
}
wait_for xprop -id "$cover" _NET_FRAME_EXTENTS >/dev/null
expect "above from the start" is_above
raise_cover
expect "a click on the other window does not cover it" above_cover
click_on Check2  # untick it
expect "not above after unticking" wait_for not_above
raise_cover
expect "the other window covers it after unticking" wait_for covered
click_on Check2  # tick it again
expect "above after ticking again" wait_for is_above
raise_cover
expect "the other window cannot cover it after ticking again" above_cover

# Dragging the face by (37, 23) and back by (-60, 41), in steps.
xdotool windowmove "$id" 300 150 2>/dev/null || true
sleep 0.3
for motion in "37 23" "-60 41"; do
  read -r dx dy <<<"$motion"
  read -r x y _ <<<"$(geometry)"
  mutter_input move $((x + 30)) $((y + 250))
  mutter_input press 1
  for i in $(seq 5); do
    mutter_input by $((dx * i / 5 - dx * (i - 1) / 5)) $((dy * i / 5 - dy * (i - 1) / 5))
  done
  mutter_input release 1
  moved() { [ "$(position)" = "$((x + dx)) $((y + dy))" ]; }
  wait_for moved || true
  expect_eq "dragging the face by $dx $dy moves the window with the pointer" "$(position)" \
    "$((x + dx)) $((y + dy))"
done

# START, ticks and the swing; STOP, silence and the rest pose.
pointer_away
settled_picture "$work/rest.png"
expect_eq "no sound before START" "$(sound_from 0)" 0
click_on Check1  # START
sleep 0.5
swing_from=$(wc -l <"$mutter_dir/mutter.log")
# For a second, what the program draws into its window, pass by pass.
/usr/bin/python3 "$(dirname "$0")/window_damage.py" "$id" 1 >"$work/passes.txt"
expect "ticks after START" test "$(sound_from 0)" -gt 0
most_drawn=$(awk -v area=$((width * height)) '$1 > most {most = $1}
  END {printf "%d", 100 * most / area}' "$work/passes.txt")
expect "no pass of the program changes more than a fifth of the window ($most_drawn %)" \
  test "$most_drawn" -le 20
# Each commit's damage that XWayland hands mutter, added up, against the client area. libwayland
# logs wl_surface@3 up to 1.22 (Debian 12), wl_surface#3 from 1.23 on (Debian 13).
damage=$(tail -n +"$swing_from" "$mutter_dir/mutter.log" | awk -v area=$((width * height)) '
  /\] wl_surface[@#][0-9]+\.damage(_buffer)?\(/ {sub(/.*\(/, ""); gsub(/[,)]/, ""); d += $3 * $4}
  /\] wl_surface[@#][0-9]+\.commit\(\)/ {commits++; if (d > most) most = d; d = 0}
  END {printf "%d %d", commits, 100 * most / area}')
read -r commits most <<<"$damage"
expect "a picture a refresh while it swings (1 s: $commits)" test "$commits" -ge 50
# Where the frame has the window's depth (mutter 43), XWayland hands on the program's bands as
# they are. mutter 48's frame has 32 bits, for its shadow: the X server composites the window
# into it and hands on the bands' bounding box, which the rod's sweep keeps under half.
depth() { xwininfo -id "$1" | awk '/Depth:/ {print $2}'; }
if [ "$(depth "$frame")" = "$(depth "$id")" ]; then
  expect "no picture damages more than a fifth of the window ($most %)" test "$most" -le 20
else
  expect "no picture damages more than half the window ($most %, a bounding box)" \
    test "$most" -le 50
fi
pointer_away
import -window "$id" "$work/swinging.png"
keep "$work/rest.png" "$work/swinging.png"
expect "the pendulum swings" test "$(differing_pixels "$work/rest.png" "$work/swinging.png")" -gt 0
click_on Check1  # STOP
sleep 0.3
stopped_at=$(stat -c %s "$ticks")
sleep 1
expect_eq "no tick after STOP" "$(sound_from "$stopped_at")" 0
pointer_away
settled_picture "$work/stopped.png"
expect_eq "pixels that differ from the rest pose after STOP" \
  "$(differing_pixels "$work/rest.png" "$work/stopped.png")" 0

# mutter 48 draws a minimise button beside the close button, though it offers no minimising:
# a click on it leaves the window shown.
read -r x y _ <<<"$(geometry)"
click_screen $((x + CLIENT_WIDTH - 56)) $((y - bar / 2))
sleep 0.5
expect "still shown after a click on the minimise button" \
  grep -q IsViewable <<<"$(xwininfo -id "$id")"

# mutter's close button, at the title bar's right end, while the pendulum swings.
click_on Check1  # START
sleep 0.5
read -r x y _ <<<"$(geometry)"
click_screen $((x + CLIENT_WIDTH - 16)) $((y - bar / 2))
end_of "$program_pid" 2
expect_eq "mutter's close button ends the program within 2 seconds, status" "$ended" 0

# Alt+F4, mutter's key for closing, once the window is shown again (mutter gives it the focus).
start_program
wait_for_window
expect "the new window is the active one" wait_for is_active
mutter_input key 0xffe9 down  # Alt_L
mutter_input key 0xffc1 down  # F4
mutter_input key 0xffc1 up
mutter_input key 0xffe9 up
end_of "$program_pid" 2
expect_eq "Alt+F4 ends the program within 2 seconds, status" "$ended" 0
if [ "$failures" -gt 0 ]; then
  cat "$work/program.log"
  tail -n 20 "$mutter_dir/mutter.log"
fi
report
