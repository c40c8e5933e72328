#!/usr/bin/env python3
"""Prints the instant of every tick in a 16-bit mono WAV recorded from the sound server, one a
line, in milliseconds of CLOCK_MONOTONIC: the WAV's first frame is at FIRST_FRAME_MS (as
bench/tick_timing/record_monitor.py prints it), and a tick starts where the signal rises above
a threshold after at least 100 ms of quiet."""
import array
import sys
import wave


def main():
    path, first_frame_ms = sys.argv[1], float(sys.argv[2])
    with wave.open(path, "rb") as w:
        rate = w.getframerate()
        samples = array.array("h")
        samples.frombytes(w.readframes(w.getnframes()))
    gap = rate // 10
    last = -gap
    for i, sample in enumerate(samples):
        if abs(sample) > 1000:
            if i - last >= gap:
                print(f"{first_frame_ms + i * 1000.0 / rate:.1f}")
            last = i


if __name__ == "__main__":
    main()
