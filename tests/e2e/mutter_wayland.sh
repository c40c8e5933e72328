#!/usr/bin/env bash
# The program as a Wayland client of headless mutter, DISPLAY unset, driven through mutter's
# RemoteDesktop pointer and keyboard. mutter places the window where it likes and tells no
# client where that is, so the window is found by the pointer: the program's own protocol log
# (WAYLAND_DEBUG=client) says where on its surface the pointer entered. Checked: the title and
# the fixed size asked for, START and STOP through the ticks on SDL's disk output, each commit
# while it swings damaging only bands of the window, dragging the face moving the window by the
# pointer's travel, and Qt's close button and mutter's Alt+F4 each ending it with status 0.
# Not seen: the pictures (headless mutter shows its screen only to a screen cast, through
# PipeWire) and the stacking (Wayland has no request to stay on top).
source "$(dirname "$0")/mutter_session.sh" "$@"
ticks=$work/ticks.raw log=$work/protocol.log
# libwayland names objects xdg_surface@3 in its log up to 1.22 (Debian 12), xdg_surface#3 from
# 1.23 on (Debian 13).

start_program() {
  : >"$log"
  (in_own_network env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DEBUG=client HOME="$work/home" \
    XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config" \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$ticks" \
    "$program") 2>"$log" >>"$work/program.log" &
  program_pid=$!
  pids+=("$program_pid")
  asked() { grep -q 'xdg_surface[@#][0-9]*\.set_window_geometry' "$log"; }
  wait_for asked
  surface=$(sed -n 's/.*get_xdg_surface(new id xdg_surface[@#][0-9]*, \(wl_surface[@#][0-9]*\))$/\1/p' \
    "$log" | head -1)
}
requests() { sed -n "s/.*-> xdg_toplevel[@#][0-9]*\.$1(\(.*\))$/\1/p" "$log" | tail -n 1; }
sound_from() {
  if [ -e "$ticks" ]; then tail -c +$(($1 + 1)) "$ticks" | tr -d '\0' | wc -c; else echo 0; fi
}

# The last pointer event of the window's surface: "enter X Y", "motion X Y" or "leave".
last_pointer_event() {
  { grep -E "wl_pointer[@#][0-9]+\.(enter\([0-9]+, $surface,|motion\(|leave\()" "$log" || true; } |
    tail -n 1 |
    sed -E 's/.*\.(enter|motion|leave)\(.*/\1 &/; s/^(enter|motion) .*, ([0-9.-]+), ([0-9.-]+)\)$/\1 \2 \3/;
      s/^leave .*/leave/'
}
# Moves the pointer to ($1, $2) on the screen and succeeds if it is over the window's surface
# with the surface's corner at ($left, $top); with those unset, sets them.
over_window() {
  local event sx sy _ tries=8
  # Where the window should be, a late event is waited for longer.
  [ -z "${left:-}" ] || tries=40
  mutter_input move "$1" "$2"
  for _ in $(seq "$tries"); do
    read -r event sx sy <<<"$(last_pointer_event)"
    if [ "$event" = enter ] || [ "$event" = motion ]; then
      if [ "${sx%.*}" -eq $(($1 - ${left:-0})) ] && [ "${sy%.*}" -eq $(($2 - ${top:-0})) ] ||
        [ -z "${left:-}" ]; then
        left=$(($1 - ${sx%.*})) top=$(($2 - ${sy%.*}))
        return 0
      fi
    fi
    sleep 0.05
  done
  return 1
}
# A left click at a point of the window's surface. On a loaded machine mutter may place the
# window anew after the pointer found it twice: the window is then found again first. The
# pointer comes from off the window, so that the surface's own event says where it is now, not
# one from before it moved under a pointer that stood still.
click_surface() {
  mutter_input move 1279 799
  if ! over_window $((left + $1)) $((top + $2)); then
    wait_for found_twice
    echo "mutter placed the window anew at $left $top"
    over_window $((left + $1)) $((top + $2))
  fi
  mutter_input press 1
  mutter_input release 1
}
# Sets ($left, $top) by moving the pointer over the screen until it enters the window.
find_window() {
  local gx gy
  left= top=
  mutter_input move 1279 799
  for gy in 40 200 360 520 680; do
    for gx in 40 200 360 520 680 840 1000 1160; do
      over_window "$gx" "$gy" && return 0
    done
  done
  return 1
}

mutter_start 1280x800@60
start_program
expect_eq "title" "$(requests set_title)" "\"$title\""
# Qt draws the title bar and the border into the surface, around the client area.
read -r _ _ width height <<<"$(sed -n 's/.*xdg_surface[@#][0-9]*\.set_window_geometry(\(.*\))$/\1/p' \
  "$log" | tail -n 1 | tr -d ',')"
border=$(((width - CLIENT_WIDTH) / 2))
bar=$((height - CLIENT_HEIGHT - border))
expect "a border and a title bar around the client area" test "$border" -ge 0 -a "$bar" -gt "$border"
# The size is fixed. Qt 6.4 gives it as the client area's, Qt 6.8 as the window geometry's, title
# bar and border included, which is what xdg-shell means.
expect_eq "largest size, the smallest" "$(requests set_max_size)" "$(requests set_min_size)"
expect "the fixed size, the client area's or the window's" \
  grep -qxF -e "$CLIENT_WIDTH, $CLIENT_HEIGHT" -e "$width, $height" <<<"$(requests set_min_size)"
# mutter may place the window anew as it first shows, on a loaded machine up to a second later
# (at 0 0 first): it is where the pointer finds it twice, a second apart.
found_twice() {
  find_window || return 1
  local first="$left $top"
  sleep 1
  find_window && [ "$left $top" = "$first" ]
}
expect "the pointer finds the window" wait_for found_twice
echo "mutter placed the window at $left $top"

# START: ticks, and once the window has shown STOP each commit damages bands, not the window.
click_surface $((border + Check1_MIDDLE_X)) $((bar + Check1_MIDDLE_Y))  # START
sleep 0.5
swing_from=$(wc -l <"$log")
sleep 1.5
expect "ticks after START" test "$(sound_from 0)" -gt 0
damage=$(tail -n +"$swing_from" "$log" | awk -v s="$surface" -v area=$((width * height)) '
  index($0, "-> " s ".damage") {sub(/.*\(/, ""); gsub(/[,)]/, ""); d += $3 * $4}
  index($0, "-> " s ".commit()") {commits++; if (d > most) most = d; d = 0}
  END {printf "%d %d", commits, 100 * most / area}')
read -r commits most <<<"$damage"
expect "a commit a refresh while it swings (1.5 s: $commits)" test "$commits" -ge 60
expect "no commit damages more than a fifth of the window ($most %)" test "$most" -le 20
click_surface $((border + Check1_MIDDLE_X)) $((bar + Check1_MIDDLE_Y))  # STOP
sleep 0.3
stopped_at=$(stat -c %s "$ticks")
sleep 1
expect_eq "no tick after STOP" "$(sound_from "$stopped_at")" 0

# Dragging the face hands the move to mutter: the grabbed point stays under the pointer.
mutter_input move $((left + border + 30)) $((top + bar + 250))
mutter_input press 1
for _ in 1 2 3 4; do mutter_input by 20 10; done
mutter_input release 1
sleep 0.5
left=$((left + 80)) top=$((top + 40))
expect "dragging the face by 80,40 moves the window by as much" \
  over_window $((left + border + 30)) $((top + bar + 250))

# The close button of Qt's title bar, 17 pixels in from the window's right edge.
click_surface $((width - 17)) 13
end_of "$program_pid" 2
expect_eq "Qt's close button ends the program within 2 seconds, status" "$ended" 0

start_program
sleep 1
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
