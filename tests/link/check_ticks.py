#!/usr/bin/env python3
"""Checks ticks recorded from the sound server against a Link session's beats.

The recording's frames are put on the monotonic clock by its first frame's instant (from
record_monitor.py); each tick's onset then lies a fixed latency after the session beat it
belongs to (the player's 10 ms from a tick's instant to its first sample at the server). The
instants of the beats come from the test's own peer (link_peer), on the same monotonic clock.
Reported: the ticks, the spread of their distances from their beats (the check: within 1 ms of
one another), their mean, and which beats they fell on. Exit status 1 when a check fails.
"""
import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "bench", "tick_timing"))
from tick_onsets import analyse, read_mono16  # noqa: E402

SOUND_AFTER_INSTANT_MS = 10.0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("wav")
    parser.add_argument("first_frame_ms", type=float)
    parser.add_argument("beats", help="the peer's beat file: 'bar MS' or 'beat MS' a line")
    parser.add_argument("--every", type=int, default=1, help="session beats from tick to tick")
    parser.add_argument("--first-bar-after", type=float,
                        help="the first tick must fall on the first bar line a beat after this")
    args = parser.parse_args()

    x, rate = read_mono16(args.wav)
    onsets = analyse(x, rate) or []
    beats = []
    with open(args.beats) as f:
        for line in f:
            kind, ms = line.split()
            beats.append((kind, float(ms)))
    failures = 0
    if len(onsets) < 3:
        print(f"FAILED: {len(onsets)} ticks recorded")
        return 1
    placed = []
    for onset in onsets:
        at = args.first_frame_ms + onset - SOUND_AFTER_INSTANT_MS
        index = min(range(len(beats)), key=lambda i: abs(beats[i][1] - at))
        placed.append((index, at - beats[index][1]))
    offsets = [offset for _, offset in placed]
    spread = max(offsets) - min(offsets)
    print(f"ticks {len(onsets)}, on session beats {placed[0][0]}..{placed[-1][0]}")
    print(f"distance from the beat, less {SOUND_AFTER_INSTANT_MS} ms: mean {statistics.fmean(offsets):.3f} ms,"
          f" min {min(offsets):.3f}, max {max(offsets):.3f}, spread {spread:.3f} ms")
    if spread > 1.0:
        print("FAILED: the ticks lie more than 1 ms apart from their beats")
        failures += 1
    steps = {b - a for (a, _), (b, _) in zip(placed, placed[1:])}
    if steps != {args.every}:
        print(f"FAILED: from tick to tick {sorted(steps)} session beats, not {args.every}")
        failures += 1
    if args.first_bar_after is not None:
        # The first bar line a beat after the click, or, when the click reached the program
        # late (a busy machine), the one after; never a beat that is not a bar line.
        one_beat = beats[1][1] - beats[0][1]
        bars = [i for i, (kind, ms) in enumerate(beats)
                if kind == "bar" and ms >= args.first_bar_after + one_beat - 1e-6]
        first = placed[0][0]
        if beats[first][0] != "bar" or first not in bars[:2]:
            print(f"FAILED: the first tick on beat {first} ({beats[first][0]}), not on the first"
                  f" bar line a beat after START, beat {bars[0]}, nor the next")
            failures += 1
        else:
            print(f"first tick on the bar line {first} ({'the first' if first == bars[0] else 'the second'}"
                  f" a beat after START), {beats[first][1] - args.first_bar_after:.1f} ms after START")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
