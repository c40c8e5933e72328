#!/usr/bin/env bash
# The window on scaled displays, as a desktop scales them through Xft.dpi: the same window
# enlarged, its pictures sampled pixel for pixel (and every device pixel a copy of one picture
# pixel at a whole factor), and clicks and drags landing where the pointer is.
source "$(dirname "$0")/session.sh" "$@"
start_session 1600x1200

# Window areas that only pictures cover (width x height + x + y): the face with the rod and the
# weight, the lamps beside the read-out, the caption under it, the plinth.
pictures=(308x305+0+60 131x20+0+375 129x20+179+375 308x23+0+400 308x56+0+450)
client=${CLIENT_WIDTH}x$CLIENT_HEIGHT

# Pixels that differ between area $1 of pictures $2 and $3.
differing_in() {
  convert "$2" -crop "$1" +repage "$work/a.png"
  convert "$3" -crop "$1" +repage "$work/b.png"
  differing_pixels "$work/a.png" "$work/b.png"
}

# Pixels of area $1 in picture $3 that match none of the pixels of picture $2 at and around the
# same place: at a fractional scale Qt puts a picture on whole device pixels, Qt 6.4 and 6.8
# rounding its place differently, so the device pixel at a window pixel's middle may show the
# window pixel next to it (never a blend).
differing_nearby() {
  convert "$3" -crop "$1" +repage "$work/c.png"
  # An area beyond the picture would compare nothing.
  [ "$(identify -format '%wx%h' "$work/c.png")" = "${1%%+*}" ] || {
    echo "area $1 not inside $3"
    return
  }
  local masks=() dx dy
  for dy in -1 0 1; do
    for dx in -1 0 1; do
      # White where any channel differs from the picture moved by (dx, dy).
      masks+=("(" "$2" -roll "$(printf '%+d%+d' "$dx" "$dy")" -crop "$1" +repage "$work/c.png"
        -compose difference -composite -separate -evaluate-sequence max ")")
    done
  done
  convert "${masks[@]}" -evaluate-sequence min -threshold 0 -format '%[fx:round(mean * w * h)]' info:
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

while read -r dpi scale; do
  # Window pixels (x, y) in device pixels.
  at() { awk -v s="$scale" -v x="$1" -v y="$2" 'BEGIN {printf "%d %d", x * s, y * s}'; }
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s' "$dpi")"
  start_program
  wait_for_window
  expect_eq "client size at Xft.dpi $dpi" "$(geometry | cut -d' ' -f3,4)" \
    "$(at "$CLIENT_WIDTH" "$CLIENT_HEIGHT")"
  pointer_away
  settled_picture "$work/$dpi.png"
  # The device pixel at the middle of each window pixel.
  convert "$work/$dpi.png" -filter point -resize "$client!" "$work/$dpi-sampled.png"
  for area in "${pictures[@]}"; do
    expect_eq "Xft.dpi $dpi: pictures in $area as at one to one" \
      "$(differing_nearby "$area" "$work/plain.png" "$work/$dpi-sampled.png")" 0
  done
  if [ "$dpi" = 192 ]; then
    convert "$work/plain.png" -sample 200% "$work/enlarged.png"
    for area in "${pictures[@]}"; do
      expect_eq "Xft.dpi $dpi: every device pixel in $area a copy of its picture pixel" \
        "$(differing_in "$(scaled "$area" 2)" "$work/enlarged.png" "$work/$dpi.png")" 0
    done
  fi

  # shellcheck disable=SC2046  # two numbers
  click_at $(at $(middle_of Check1))  # START
  sleep 1
  pointer_away
  import -window "$id" "$work/swinging.png"
  expect "Xft.dpi $dpi: a click on START swings the pendulum" \
    test "$(differing_pixels "$work/$dpi.png" "$work/swinging.png")" -gt 0
  # shellcheck disable=SC2046
  click_at $(at $(middle_of Check1))  # STOP
  pointer_away
  picture_becomes "$work/$dpi.png" "$work/stopped.png" || true
  expect_eq "Xft.dpi $dpi: a click on STOP brings back the rest pose" \
    "$(differing_pixels "$work/$dpi.png" "$work/stopped.png")" 0

  # The weight, gripped at its middle and pulled up 40 window pixels, follows the pointer.
  read -r dx dy <<<"$(at 0 -40)"
  # shellcheck disable=SC2046
  drag 1 $(at $(middle_of PicSlider)) "$dx" "$dy"
  pointer_away
  settled_picture "$work/moved.png"
  convert "$work/moved.png" -filter point -resize "$client!" "$work/moved-sampled.png"
  weight=${PicSlider_WIDTH}x${PicSlider_HEIGHT}+$PicSlider_X
  convert "$work/plain.png" -crop "$weight+$PicSlider_Y" +repage "$work/weight.png"
  convert "$work/moved-sampled.png" -crop "$weight+$((PicSlider_Y - 40))" +repage \
    "$work/moved-weight.png"
  expect_eq "Xft.dpi $dpi: the weight is where the pointer took it" \
    "$(differing_nearby "${PicSlider_WIDTH}x$PicSlider_HEIGHT+0+0" "$work/weight.png" \
      "$work/moved-weight.png")" 0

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
144 1.5
192 2
SCALES
report
