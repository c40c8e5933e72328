#pragma once

#include <cstdint>

#include "platform/TickOutput.h"

namespace platform {

// What the window needs from the machine while it runs: clocks, the wait between passes,
// the event pump, and the tick output it is. The program uses RealServices; tests script their own.
class Services : public TickOutput {
  public:
    // Millisecond clock of the beat loop: a 32-bit count that wraps; take differences modulo 2^32.
    virtual std::uint32_t timeGetTime() = 0;
    // Millisecond tick counter of the tap series, same rules.
    virtual std::uint32_t GetTickCount() = 0;
    // Sleeps until the screen's next refresh is due, and at least until the millisecond clock has
    // moved on to its next value.
    virtual void WaitForNextRefresh() = 0;
    // Sleeps until the millisecond clock has moved on to its next value.
    virtual void WaitForNextMillisecond() = 0;
    // Processes every pending window event once, repaints included, then returns.
    virtual void DoEvents() = 0;

    // Ends the program at once and releases the single-instance lock, whatever the sound
    // device is doing. The program's own never returns; a test's records the call and
    // returns, so callers stop their own work before they call it.
    virtual void EndProgram() = 0;
};

}  // namespace platform
