#!/usr/bin/env bash
# The window on scaled displays, as a desktop scales them through Xft.dpi: the same window
# enlarged, its pictures sampled pixel for pixel (and every device pixel a copy of one picture
# pixel at a whole factor), and clicks and drags landing where the pointer is.
source "$(dirname "$0")/session.sh" "$1"
start_session 1600x1200

# Window areas that only pictures cover (width x height + x + y): the face with the rod and the
# weight, the lamps beside the read-out, the caption under it, the plinth.
pictures=(308x305+0+60 131x20+0+375 129x20+179+375 308x23+0+400 308x56+0+450)

# Pixels that differ between area $1 of pictures $2 and $3.
differing_in() {
  convert "$2" -crop "$1" +repage "$work/a.png"
  convert "$3" -crop "$1" +repage "$work/b.png"
  differing_pixels "$work/a.png" "$work/b.png"
}

# Area $1 in device pixels at scale $2.
scaled() {
  awk -F'[x+]' -v s="$2" '{printf "%dx%d+%d+%d", $1 * s, $2 * s, $3 * s, $4 * s}' <<<"$1"
}

stop_program() {
  kill "$program_pid"
  wait "$program_pid" 2>/dev/null || true
}

start_program
wait_for_window
pointer_away
settled_picture "$work/plain.png"
stop_program

while read -r dpi scale size; do
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s' "$dpi")"
  start_program
  wait_for_window
  expect_eq "client size at Xft.dpi $dpi" "$(geometry | cut -d' ' -f3,4)" "$size"
  pointer_away
  settled_picture "$work/$dpi.png"
  # The device pixel at the middle of each window pixel.
  convert "$work/$dpi.png" -filter point -resize '308x506!' "$work/$dpi-sampled.png"
  for area in "${pictures[@]}"; do
    expect_eq "Xft.dpi $dpi: pictures in $area as at one to one" \
      "$(differing_in "$area" "$work/plain.png" "$work/$dpi-sampled.png")" 0
  done
  if [ "$dpi" = 192 ]; then
    convert "$work/plain.png" -sample 200% "$work/enlarged.png"
    for area in "${pictures[@]}"; do
      expect_eq "Xft.dpi $dpi: every device pixel in $area a copy of its picture pixel" \
        "$(differing_in "$(scaled "$area" 2)" "$work/enlarged.png" "$work/$dpi.png")" 0
    done
  fi

  # Window pixels (x, y) in device pixels; the points chosen fall on whole device pixels.
  at() { awk -v s="$scale" -v x="$1" -v y="$2" 'BEGIN {printf "%d %d", x * s, y * s}'; }
  # shellcheck disable=SC2046  # two numbers
  click_at $(at 106 436)  # START
  sleep 1
  pointer_away
  import -window "$id" "$work/swinging.png"
  expect "Xft.dpi $dpi: a click on START swings the pendulum" \
    test "$(differing_pixels "$work/$dpi.png" "$work/swinging.png")" -gt 0
  # shellcheck disable=SC2046
  click_at $(at 106 436)  # STOP
  pointer_away
  settled_picture "$work/stopped.png"
  expect_eq "Xft.dpi $dpi: a click on STOP brings back the rest pose" \
    "$(differing_pixels "$work/$dpi.png" "$work/stopped.png")" 0

  # The weight, gripped at its middle and pulled up 40 window pixels, follows the pointer.
  read -r dx dy <<<"$(at 0 -40)"
  # shellcheck disable=SC2046
  drag 1 $(at 152 150) "$dx" "$dy"
  pointer_away
  settled_picture "$work/moved.png"
  convert "$work/moved.png" -filter point -resize '308x506!' "$work/moved-sampled.png"
  convert "$work/plain.png" -crop 32x32+136+133 +repage "$work/weight.png"
  convert "$work/moved-sampled.png" -crop 32x32+136+93 +repage "$work/moved-weight.png"
  expect_eq "Xft.dpi $dpi: the weight is where the pointer took it" \
    "$(differing_pixels "$work/weight.png" "$work/moved-weight.png")" 0

  # The face, dragged by an odd number of device pixels, moves the window with the pointer to
  # within one window pixel: the toolkit places windows in whole window pixels.
  read -r x y _ <<<"$(geometry)"
  # shellcheck disable=SC2046
  drag 1 $(at 30 250) 37 23
  read -r nx ny <<<"$(position)"
  expect "Xft.dpi $dpi: a drag on the face moves the window with the pointer ($((nx - x)) $((ny - y)) for 37 23)" \
    awk -v s="$scale" -v dx=$((nx - x - 37)) -v dy=$((ny - y - 23)) \
    'BEGIN {exit !(dx * dx <= s * s && dy * dy <= s * s)}'
  stop_program
done <<'SCALES'
144 1.5 462 759
192 2 616 1012
SCALES
report
