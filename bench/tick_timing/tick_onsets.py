#!/usr/bin/env python3
"""Finds the ticks in a 16-bit mono WAV to a fraction of a sample and reports their timing.

Each tick is first found where the signal rises above a threshold after a quiet gap. The
first tick then serves as the template: every tick's position is refined by cross-
correlating it with the template and fitting a parabola through the peak of the correlation.

Reported: the mean interval, its standard deviation, the largest deviation of one interval
from the mean, and the largest distance of a tick from its place on the straight line fitted
through all ticks. With --beat-ms the mean's error against the beat; with --instants and
--first-frame-ms (the clock instant of the WAV's first frame) the latency from each instant to
its tick.
"""
import argparse
import array
import math
import statistics
import sys
import wave


def read_mono16(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 1 or w.getsampwidth() != 2:
            sys.exit(f"{path}: need 16-bit mono")
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
        if sys.byteorder == "big":
            samples.byteswap()
        return samples, w.getframerate()


def coarse_onsets(x, threshold, gap):
    onsets = []
    i, n = 0, len(x)
    while i < n:
        if abs(x[i]) > threshold:
            onsets.append(i)
            i += gap
        else:
            i += 1
    return onsets


def refine(x, coarse, template_len, search=8):
    """Positions of the ticks relative to the first one, in samples, with fractions."""
    start0 = coarse[0] - search
    template = x[max(start0, 0): start0 + template_len]

    def corr(at):
        if at < 0 or at + len(template) > len(x):
            return float("-inf")
        return sum(a * b for a, b in zip(template, x[at: at + len(template)]))

    positions = []
    for c in coarse:
        base = c - search
        scores = {lag: corr(base + lag) for lag in range(-search, search + 1)}
        best = max(scores, key=scores.get)
        frac = 0.0
        if -search < best < search:
            left, mid, right = scores[best - 1], scores[best], scores[best + 1]
            denom = left - 2 * mid + right
            if denom != 0:
                frac = 0.5 * (left - right) / denom
        positions.append(base + best + frac - start0)
    return positions


def first_crossing(x, at, threshold):
    """Fractional sample where |x| first crosses `threshold` at or after `at` - 8."""
    i = max(at - 8, 1)
    while abs(x[i]) <= threshold:
        i += 1
    a, b = abs(x[i - 1]), abs(x[i])
    return i - 1 + (threshold - a) / (b - a) if b != a else float(i)


def analyse(x, rate, gap_ms=100.0, template_ms=20.0):
    peak = max(abs(v) for v in x) if len(x) else 0
    if peak == 0:
        return None
    threshold = max(0.05 * peak, 100)
    template_len = int(template_ms * rate / 1000)
    # A tick that the recording's start or end cuts has no onset of its own to find.
    coarse = [c for c in coarse_onsets(x, threshold, int(gap_ms * rate / 1000))
              if c >= 16 and c + template_len + 16 <= len(x)]
    if len(coarse) < 3:
        return None
    rel = refine(x, coarse, template_len)
    origin = first_crossing(x, coarse[0], threshold)
    onsets_ms = [(origin + r) * 1000.0 / rate for r in rel]
    return onsets_ms


def report(onsets_ms, beat_ms=None, instants=None, first_frame_ms=None):
    intervals = [b - a for a, b in zip(onsets_ms, onsets_ms[1:])]
    mean = statistics.fmean(intervals)
    out = {
        "ticks": len(onsets_ms),
        "mean_interval_ms": mean,
        "sd_interval_ms": statistics.pstdev(intervals),
        "max_interval_deviation_ms": max(abs(i - mean) for i in intervals),
    }
    n = len(onsets_ms)
    k_mean = (n - 1) / 2
    t_mean = statistics.fmean(onsets_ms)
    slope = sum((k - k_mean) * (t - t_mean) for k, t in enumerate(onsets_ms)) / sum(
        (k - k_mean) ** 2 for k in range(n))
    out["max_place_deviation_ms"] = max(
        abs(t - (t_mean + slope * (k - k_mean))) for k, t in enumerate(onsets_ms))
    if beat_ms:
        out["mean_error_percent"] = 100.0 * (mean - beat_ms) / beat_ms
    if instants is not None and first_frame_ms is not None:
        latencies = []
        for onset in onsets_ms:
            at = first_frame_ms + onset
            before = [i for i in instants if 0 <= at - i < 200]
            if before:
                latencies.append(at - max(before))
        if latencies:
            out["latency_mean_ms"] = statistics.fmean(latencies)
            out["latency_sd_ms"] = statistics.pstdev(latencies)
            out["latency_min_ms"] = min(latencies)
            out["latency_max_ms"] = max(latencies)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("wav")
    parser.add_argument("--beat-ms", type=float)
    parser.add_argument("--instants", help="file of tick instants (clock ms), one a line")
    parser.add_argument("--first-frame-ms", type=float)
    parser.add_argument("--onsets", help="also write every onset (ms into the WAV) here")
    parser.add_argument("--gap-ms", type=float, default=100.0,
                        help="least time from one onset to the next (a bell rings on longer)")
    args = parser.parse_args()

    x, rate = read_mono16(args.wav)
    onsets = analyse(x, rate, gap_ms=args.gap_ms)
    if onsets is None:
        sys.exit(f"{args.wav}: fewer than three ticks found")
    instants = None
    if args.instants:
        with open(args.instants) as f:
            instants = [float(line) for line in f if line.strip()]
    result = report(onsets, args.beat_ms, instants, args.first_frame_ms)
    if args.onsets:
        with open(args.onsets, "w") as f:
            f.writelines(f"{t:.6f}\n" for t in onsets)
    for key, value in result.items():
        print(f"{key} {value:.6f}" if isinstance(value, float) else f"{key} {value}")


if __name__ == "__main__":
    main()
