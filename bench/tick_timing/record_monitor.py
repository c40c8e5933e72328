#!/usr/bin/env python3
"""Records a PulseAudio source (the null sink's monitor) to a 16-bit mono WAV at 48 kHz.

It also stamps every block that arrives with CLOCK_MONOTONIC and prints the clock instant
of the recording's first frame: the earliest arrival of any block, less the frames before
that block's end. The server hands a frame over no earlier than it has it, so the lowest of
these stamps is when the server had the frames; blocks of the first second are left out,
while the streams settle.

It asks PulseAudio for 20 ms blocks and PipeWire for 50 ms (RECORD_LATENCY_MSEC=... for others):
PipeWire runs its whole graph at the least latency a stream asks, so 20 ms would take the
program's stream from its 2048 frames to 512 while recording, and the frame map a span or two
to follow the change, the ticks off meanwhile (as when any other stream that asks for less
joins).
"""
import argparse
import os
import subprocess
import time
import wave

RATE = 48000


def block_ms():
    if "RECORD_LATENCY_MSEC" in os.environ:
        return os.environ["RECORD_LATENCY_MSEC"]
    info = subprocess.run(["pactl", "info"], capture_output=True, text=True).stdout
    return "50" if "on PipeWire" in info else "20"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source")
    parser.add_argument("seconds", type=float)
    parser.add_argument("wav")
    args = parser.parse_args()

    parec = subprocess.Popen(
        ["parec", "-d", args.source, "--raw", "--format=s16le", f"--rate={RATE}",
         "--channels=1", f"--latency-msec={block_ms()}"],
        stdout=subprocess.PIPE, bufsize=0)
    data = bytearray()
    first_frame_ms = None
    end = time.clock_gettime(time.CLOCK_MONOTONIC) + args.seconds
    settled = None
    while len(data) < args.seconds * RATE * 2:
        block = parec.stdout.read(4096)
        arrived_ms = time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0
        if not block:
            break
        data += block
        frames = len(data) // 2
        if settled is None:
            settled = frames + RATE
        if frames >= settled:
            stamp = arrived_ms - frames * 1000.0 / RATE
            first_frame_ms = stamp if first_frame_ms is None else min(first_frame_ms, stamp)
        if time.clock_gettime(time.CLOCK_MONOTONIC) > end + 5:
            break
    parec.terminate()
    parec.wait()

    with wave.open(args.wav, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(data[: len(data) // 2 * 2]))
    print(f"{first_frame_ms:.3f}" if first_frame_ms is not None else "nan")


if __name__ == "__main__":
    main()
