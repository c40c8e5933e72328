#!/usr/bin/env python3
"""Checks tick_onsets.py on click streams whose tick positions are known exactly.

usage: test_tick_onsets.py MAKE_SOUNDS  (the generator, which renders the streams)
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import tick_onsets  # noqa: E402

MAKE_SOUNDS = None
BEAT_MS = 499.618


def stream(onsets_ms, seconds, sound="Klack"):
    """The samples and rate of a stream with `sound` at each onset."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "stream.wav")
        subprocess.run([MAKE_SOUNDS, "--stream", path, sound, str(seconds)],
                       input="\n".join(f"{t:.9f}" for t in onsets_ms), text=True, check=True)
        return tick_onsets.read_mono16(path)


class OnsetsTest(unittest.TestCase):
    def analyse(self, onsets_ms, seconds, sound="Klack"):
        x, rate = stream(onsets_ms, seconds, sound)
        found = tick_onsets.analyse(x, rate)
        self.assertIsNotNone(found)
        self.assertEqual(len(found), len(onsets_ms))
        return found

    def test_even_beat_at_fractional_positions(self):
        onsets = [37.3 + k * BEAT_MS for k in range(60)]
        for sound in ("Klack", "Holzblock", "Rand"):
            with self.subTest(sound=sound):
                found = self.analyse(onsets, 30.5, sound)
                r = tick_onsets.report(found, BEAT_MS)
                self.assertAlmostEqual(r["mean_interval_ms"], BEAT_MS, delta=1e-4)
                self.assertLess(r["sd_interval_ms"], 0.002)
                self.assertLess(r["max_place_deviation_ms"], 0.002)
                # The onset itself, to a fraction of a millisecond.
                self.assertAlmostEqual(found[0], onsets[0], delta=0.05)

    def test_every_position_to_a_tenth_of_a_sample(self):
        onsets = [20.0 + k * 250.0 + k * 0.1 / 48 for k in range(20)]  # a tenth more each time
        found = self.analyse(onsets, 5.2)
        for k in range(1, len(onsets)):
            self.assertAlmostEqual(found[k] - found[0], onsets[k] - onsets[0], delta=0.1 / 48 / 2)

    def test_one_tick_off_its_place_shows(self):
        onsets = [50.0 + k * BEAT_MS for k in range(40)]
        onsets[20] += 0.05
        r = tick_onsets.report(self.analyse(onsets, 20.5), BEAT_MS)
        self.assertAlmostEqual(r["max_place_deviation_ms"], 0.05, delta=0.005)
        self.assertAlmostEqual(r["max_interval_deviation_ms"], 0.05, delta=0.005)

    def test_a_slow_beat_gives_its_error_in_percent(self):
        slow = BEAT_MS * 1.001
        r = tick_onsets.report(self.analyse([10.0 + k * slow for k in range(30)], 15.5), BEAT_MS)
        self.assertAlmostEqual(r["mean_error_percent"], 0.1, delta=1e-4)

    def test_latency_from_instants(self):
        onsets = [50.0 + k * BEAT_MS for k in range(20)]
        found = self.analyse(onsets, 10.5)
        first_frame_ms = 1_000_000.0
        instants = [first_frame_ms + t - 12.5 for t in onsets]
        r = tick_onsets.report(found, BEAT_MS, instants, first_frame_ms)
        self.assertAlmostEqual(r["latency_mean_ms"], 12.5, delta=0.05)
        self.assertLess(r["latency_sd_ms"], 0.002)

    def test_ticks_cut_by_the_recordings_start_and_end_are_left_out(self):
        onsets = [50.0 + k * BEAT_MS for k in range(20)]
        x, rate = stream(onsets, 10.5)
        first, last = onsets[0] + 0.1, onsets[-1] + 5.0  # inside the first and the last tick
        cut = x[int(first * rate / 1000): int(last * rate / 1000)]
        found = tick_onsets.analyse(cut, rate)
        self.assertEqual(len(found), len(onsets) - 2)
        r = tick_onsets.report(found, BEAT_MS)
        self.assertLess(r["max_place_deviation_ms"], 0.002)

    def test_silence_has_no_ticks(self):
        x, rate = stream([], 1.0)
        self.assertIsNone(tick_onsets.analyse(x, rate))


if __name__ == "__main__":
    MAKE_SOUNDS = sys.argv.pop(1)
    unittest.main()
