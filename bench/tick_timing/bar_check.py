#!/usr/bin/env python3
"""Checks a recording of the program practising against what the choices say it should play.

Reads the recording (16-bit mono WAV) and the onsets tick_onsets.py found in it (ms into the
WAV, one a line) and reports, one line each:

- which ticks carry the bell: a tick is "B" when the recording rings on from 60 to 250 ms after
  its onset at more than a tenth of its own peak (a tick alone is over within 40 ms), else "x";
- the beats between consecutive onsets, rounded, and each interval in ms;
- with --beats-per-bar N: whether every N-th tick, and no other, carries the bell (with
  --accent other: that none does);
- with --silent PLAY:REST (bars of --beats-per-bar beats): whether the onsets fall exactly into
  the sounding bars, on the grid of the first onset;
- with --ramp STEP:EVERY:FROM (the trainer, bars of --beats-per-bar beats): whether every
  interval is the beat of one of the trainer's tempos, FROM, FROM + STEP, ... as the weight swings
  it (pi * 750000 / (36 * top), top = tempo / 0.9166 rounded), each tempo for EVERY whole bars.

Only Python's standard library.
"""
import argparse
import math
import sys

from tick_onsets import read_mono16


def peak(x, start, end):
    start, end = max(start, 0), min(end, len(x))
    return max((abs(v) for v in x[start:end]), default=0)


def bells(x, rate, onsets_ms):
    out = []
    for onset in onsets_ms:
        at = int(onset * rate / 1000)
        own = peak(x, at, at + rate // 100)  # its first 10 ms
        ring = peak(x, at + rate * 60 // 1000, at + rate * 250 // 1000)
        out.append("B" if own > 0 and ring > 0.1 * own else "x")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("wav")
    parser.add_argument("onsets")
    parser.add_argument("--beat-ms", type=float, required=True)
    parser.add_argument("--beats-per-bar", type=int)
    parser.add_argument("--silent", help="PLAY:REST bars")
    parser.add_argument("--ramp", help="STEP:EVERY:FROM")
    parser.add_argument("--accent", choices=["bell", "other"], default="bell",
                        help="what the first beat adds: the bell, or something else (no bell)")
    parser.add_argument("--intervals", action="store_true", help="print every interval")
    args = parser.parse_args()

    x, rate = read_mono16(args.wav)
    with open(args.onsets) as f:
        onsets = [float(line) for line in f if line.strip()]
    pattern = bells(x, rate, onsets)
    print(f"bells {pattern}")
    gaps = [round((b - a) / args.beat_ms) for a, b in zip(onsets, onsets[1:])]
    print("beats_between " + "".join(str(g) if g < 10 else "+" for g in gaps))
    if args.intervals:
        print("intervals_ms " + " ".join(f"{b - a:.3f}" for a, b in zip(onsets, onsets[1:])))
    ok = True
    if args.accent == "other":
        print(f"no_bell {'yes' if 'B' not in pattern else 'no'}")
        ok = ok and "B" not in pattern
    elif args.beats_per_bar:
        n = args.beats_per_bar
        # Beats counted from the first onset along the grid, silent beats included.
        beat = [0]
        for g in gaps:
            beat.append(beat[-1] + g)
        first_bell = pattern.find("B")
        wrong = [i for i, (b, p) in enumerate(zip(beat, pattern))
                 if (p == "B") != ((b - beat[first_bell]) % n == 0)] if first_bell >= 0 else [0]
        print(f"bell_every_{n}th {'yes' if not wrong else 'no, at ticks ' + str(wrong[:10])}")
        ok = ok and not wrong
        if args.silent:
            play, rest = (int(v) for v in args.silent.split(":"))
            bar_of = [(b - beat[first_bell]) // n for b in beat]
            # The first bell's bar is a sounding one; which of the PLAY it is, the recording's
            # start decides: take the phase that fits best.
            best = max(range(play + rest), key=lambda phase: sum(
                (bar + phase) % (play + rest) < play for bar in bar_of))
            heard_in_silence = sum((bar + best) % (play + rest) >= play for bar in bar_of)
            sounding_bars = {bar for bar in bar_of}
            span = range(min(bar_of), max(bar_of) + 1)
            missing = [bar for bar in span
                       if (bar + best) % (play + rest) < play and bar not in sounding_bars]
            print(f"ticks_in_silent_bars {heard_in_silence}")
            print(f"sounding_bars_without_ticks {len(missing)}")
            ok = ok and heard_in_silence == 0 and not missing
    if args.ramp:
        step, every, start = (int(v) for v in args.ramp.split(":"))
        tempos = list(range(start, 276, step))
        beat_of = [math.pi * 750000 / (36 * round(t / 0.9166)) for t in tempos]
        intervals = [b - a for a, b in zip(onsets, onsets[1:])]
        steps = []
        for interval in intervals:
            k = min(range(len(beat_of)), key=lambda i: abs(beat_of[i] - interval))
            steps.append(k if abs(beat_of[k] - interval) < 0.05 else None)
        off = sum(k is None for k in steps)
        errors = [abs(beat_of[k] - i) for k, i in zip(steps, intervals) if k is not None]
        print(f"ramp_max_interval_error_ms {max(errors, default=0):.4f}")
        runs = []  # (step, intervals in a row)
        for k in steps:
            if runs and runs[-1][0] == k:
                runs[-1][1] += 1
            else:
                runs.append([k, 1])
        length = every * (args.beats_per_bar or 1)
        inner = runs[1:-1]  # the first and the last are cut by the recording
        print("tempos " + " ".join(f"{tempos[k]}x{n}" if k is not None else f"?x{n}"
                                   for k, n in runs))
        good = off == 0 and all(n == length for _, n in inner) and all(
            b[0] == a[0] + 1 for a, b in zip(runs, runs[1:]))
        print(f"ramp_steps_on_bar_lines {'yes' if good else 'no'}")
        ok = ok and good
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
