#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What the window needs from the machine while it runs: clocks, the wait between passes,
// the event pump and the tick output. The program uses RealServices; tests script their own.
class Services {
public:
    virtual ~Services() = default;

    // Millisecond clock of the beat loop: a 32-bit count that wraps; take differences modulo 2^32.
    virtual std::uint32_t timeGetTime() = 0;
    // Millisecond tick counter of the tap series, same rules.
    virtual std::uint32_t GetTickCount() = 0;
    // Sleeps until the millisecond clock has moved on to its next value.
    virtual void WaitForNextMillisecond() = 0;
    // Processes every pending window event once, repaints included, then returns.
    virtual void DoEvents() = 0;
    // Starts the WAV file at `path` and returns at once; cuts off the tick still playing.
    // `instantMs` is the clock instant (timeGetTime's units, may be fractional and beyond 2^32)
    // the tick belongs to; its first sample is placed a fixed latency after it.
    virtual void sndPlaySound(const std::string& path, double instantMs) = 0;
    // Ends the program at once: releases the sound device and the single-instance lock.
    [[noreturn]] virtual void EndProgram() = 0;
};

}  // namespace platform
