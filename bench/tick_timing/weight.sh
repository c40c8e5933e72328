# Sourced by the tick benches, after the layout.sh of the build.
# Usage: drag_weight WINDOW TOP: drags the weight from the start-up top to TOP, four pixels per
# move, gripped at the middle of its picture.
drag_weight() {
  local window=$1 x=$PicSlider_MIDDLE_X y=$((START_TOP + PicSlider_HEIGHT / 2))
  local to=$((y + $2 - START_TOP))
  # Pauses at the press and the release, so a busy X server has taken each.
  xdotool mousemove --window "$window" "$x" $y mousedown 1 sleep 0.3
  while ((y != to)); do
    ((y += to > y ? (to - y < 4 ? to - y : 4) : (y - to < 4 ? to - y : -4)))
    xdotool mousemove --window "$window" "$x" $y
  done
  xdotool sleep 0.3 mouseup 1 sleep 0.3
}
