#!/usr/bin/env bash
# Start-up time until the window is shown (median of 10 runs) and peak resident memory at rest.
source "$(dirname "$0")/lib.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
for _ in $(seq 10); do "$build/bench/window_shown" "$program_in_own_network"; done | sort -n |
  awk '{ms[NR]=$1; rss[NR]=$3} END {printf "window shown: median %.1f ms (min %.1f, max %.1f) over %d runs; peak resident %d kB (median run)\n", (ms[5]+ms[6])/2, ms[1], ms[NR], NR, rss[5]}'
