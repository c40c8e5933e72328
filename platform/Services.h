#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/AudioOutput.h"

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
    // Sleeps until the screen's next refresh is due, and at least until the millisecond clock has
    // moved on to its next value.
    virtual void WaitForNextRefresh() = 0;
    // Processes every pending window event once, repaints included, then returns.
    virtual void DoEvents() = 0;

    // The tick output runs only while the pendulum swings: StartTicks() gets it ready for the
    // first tick of a run, StopTicks() drops a tick that has not started to sound and idles it.
    // Both return at once.
    virtual void StartTicks() = 0;
    virtual void StopTicks() = 0;
    // Starts the WAV file at `path` so that its first sample sounds a fixed latency after `when`
    // (its output frame, or else its clock instant); cuts off the tick sounding when it starts.
    // Returns at once. A time already past plays at once.
    virtual void sndPlaySound(const std::string& path, const TickTime& when) = 0;
    // Where the tick output's frame count stands now; nothing while no output plays. While it
    // plays, the swing keeps the output's time, so picture and sound never drift apart.
    virtual std::optional<OutputFrame> OutputFrameNow() = 0;
    // How long before its instant a tick must be handed to sndPlaySound, in ms, so that it is
    // in place in time; includes the wait until the next pass.
    virtual double TickLeadMs() = 0;

    // Ends the program at once and releases the single-instance lock, whatever the sound
    // device is doing. The program's own never returns; a test's records the call and
    // returns, so callers stop their own work before they call it.
    virtual void EndProgram() = 0;
};

}  // namespace platform
