#!/usr/bin/env bash
# A burst of 5000 presses of START/STOP 1 ms apart (a bouncing button, an auto-clicker): the
# program lives through it, never has more than one beat loop on its stack, comes to rest with
# its threads and memory as before, and the next START swings and ticks (ticks: SDL's disk
# output, a file of silence with the ticks in it).
source "$(dirname "$0")/session.sh" "$@"
start_session
ticks=$work/ticks.raw
export SDL_DISKAUDIOFILE=$ticks
audio_driver=disk
start_program
wait_for_window

sound_from() {
  if [ -e "$ticks" ]; then tail -c +$(($1 + 1)) "$ticks" | tr -d '\0' | wc -c; else echo 0; fi
}
threads() { ls "/proc/$program_pid/task" | wc -l; }
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$program_pid/status"; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
# Beat loops on the main thread's stack; "unread" when gdb cannot read it (not installed, or
# the system forbids attaching to a process).
loops_on_stack() {
  local stack
  stack=$(gdb -p "$program_pid" -batch -ex 'thread 1' -ex bt 2>/dev/null || true)
  if grep -q '^#0 ' <<<"$stack"; then grep -c 'frmMetronom::SwingLoop' <<<"$stack" || true; else echo unread; fi
}
# The picture $1 with the read-out blacked out, to $2: a run leaves its last tempo there.
without_readout() {
  convert "$1" -fill black -draw "rectangle $picBPM_X,$picBPM_Y \
    $((picBPM_X + picBPM_WIDTH - 1)),$((picBPM_Y + picBPM_HEIGHT - 1))" "$2"
}
# Pixels that change in 0.3 s.
changing_pixels() {
  import -window "$id" "$work/a.png"
  sleep 0.3
  import -window "$id" "$work/b.png"
  differing_pixels "$work/a.png" "$work/b.png"
}
swinging() { [ "$(changing_pixels)" -gt 0 ]; }
still() { [ "$(changing_pixels)" -eq 0 ]; }

pointer_away
settled_picture "$work/rest.png"
# One run first, so that the sound output's threads have come and gone once.
click_on Check1  # START
sleep 1
click_on Check1  # STOP
sleep 1
threads_before=$(threads)

# 5000 clicks on START/STOP, 1 ms apart.
burst() {
  # shellcheck disable=SC2046  # two numbers
  xdotool mousemove --window "$id" $(middle_of Check1) click --repeat 5000 --delay 1 1
}
# Some clicks of such a burst never reach the program (openbox's grab of the clicks on a client
# window keeps a whole press and release to itself now and then; click_bursts.sh shows none goes
# missing without it), so a burst may end with the pendulum swinging or at rest; a swinging one
# stops at the next press. The pause lets the program handle the clicks that stack samples held
# up.
come_to_rest() {
  pointer_away
  sleep 2
  if swinging; then click_on Check1 && pointer_away; fi
  expect "the face stands still after $1" wait_for still
}

burst &
clicker=$!
pids+=("$clicker")
deepest=0
sleep 1
while kill -0 "$clicker" 2>/dev/null; do
  loops=$(loops_on_stack)
  if [ "$loops" = unread ]; then
    deepest=unread
  elif [ "$deepest" != unread ] && [ "$loops" -gt "$deepest" ]; then
    deepest=$loops
  fi
  sleep 0.5
done
wait "$clicker" || true
expect_eq "the program after the burst" "$(kill -0 "$program_pid" 2>/dev/null && echo lives)" lives
expect_eq "most beat loops on the stack at once during the burst" "$deepest" 1
come_to_rest "the burst"
settled_picture "$work/after.png"
without_readout "$work/rest.png" "$work/rest-face.png"
without_readout "$work/after.png" "$work/after-face.png"
expect_eq "pixels outside the read-out that differ from the rest pose after the burst" \
  "$(differing_pixels "$work/rest-face.png" "$work/after-face.png")" 0
same_threads() { [ "$(threads)" -eq "$threads_before" ]; }
expect "threads after the burst as before it ($threads_before)" wait_for same_threads

# Memory, from a second burst without stack samples (the debugger's visits cost pages).
rss_before=$(rss_kib)
burst
come_to_rest "a second burst"
expect "threads after a second burst as before ($threads_before)" wait_for same_threads
rss_after=$(rss_kib)
echo "memory at rest: $rss_before KiB before a burst, $rss_after KiB after"
expect "memory after a burst at most 1 MiB above what it was" test "$rss_after" -le $((rss_before + 1024))
start_cpu=$(cpu_ticks)
sleep 2
echo "CPU at rest after the bursts: $(($(cpu_ticks) - start_cpu)) ticks of $(getconf CLK_TCK) a second in 2 s"

# The disk output writes its file anew each time it opens.
output_closed() { ! ls -l "/proc/$program_pid/fd" 2>/dev/null | grep -q "$ticks"; }
expect "the sound output closed at rest" wait_for output_closed
rm -f "$ticks"
click_on Check1  # START
sleep 1.5
expect "the next START swings" swinging
expect "the next START ticks" test "$(sound_from 0)" -gt 0
stop_and_expect_rest_pose
report
