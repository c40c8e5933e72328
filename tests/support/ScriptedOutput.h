#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>

// An output device on a scripted clock: its sample clock runs `ppm` parts per million fast
// (negative: slow) against the program's clock, and each callback wakes up `jitterMs` early or
// late at random, in bursts of two callbacks back to back, now and then one callback very late,
// held up once by a stall, or shifted once for good.
struct ScriptedOutput {
    double framesPerSecond = 48000;
    int bufferFrames = 320;
    double ppm = 0;
    double jitterMs = 0;     // each callback comes up to this much late, never early
    bool bursts = false;     // the output asks for two buffers at once
    double strayLateMs = 0;  // now and then one callback this much late
    int strayEvery = 97;
    // From this buffer on the device plays every frame `shiftMs` later, as after running dry.
    std::int64_t shiftFromBuffer = -1;
    double shiftMs = 0;
    // From this buffer on the callbacks come `callbackMoveMs` later while the sound does not move.
    std::int64_t callbackMoveFromBuffer = -1;
    double callbackMoveMs = 0;
    // From this buffer on the callbacks are held for `stallMs`, then catch up back to back.
    std::int64_t stallFromBuffer = -1;
    double stallMs = 0;
    double startMs = 1e6;
    std::mt19937 random{7};

    // The program-clock instant at which frame `frame` is truly played.
    double TrueTimeOfFrame(double frame) const {
        const bool shifted =
            shiftFromBuffer >= 0 && frame >= static_cast<double>(shiftFromBuffer * bufferFrames);
        return startMs + frame * 1000.0 / (framesPerSecond * (1 + ppm * 1e-6)) +
               (shifted ? shiftMs : 0);
    }
    // When the callback for buffer number `buffer` runs.
    double CallbackTime(std::int64_t buffer) {
        double late = std::uniform_real_distribution<double>(0, jitterMs)(random);
        if (strayLateMs != 0 && buffer % strayEvery == 0) late += strayLateMs;
        // The second buffer of a pair is filled right after the first.
        if (bursts && buffer % 2 == 1) late -= 1000.0 * bufferFrames / framesPerSecond - 0.01;
        if (callbackMoveFromBuffer >= 0 && buffer >= callbackMoveFromBuffer) late += callbackMoveMs;
        const double when = TrueTimeOfFrame(static_cast<double>(buffer) * bufferFrames) + late;
        if (stallFromBuffer < 0 || buffer < stallFromBuffer) return when;
        const double caughtUp =
            TrueTimeOfFrame(static_cast<double>(stallFromBuffer) * bufferFrames) + stallMs +
            static_cast<double>(buffer - stallFromBuffer) * 0.02;
        return std::max(when, caughtUp);
    }
};
