#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/AudioOutput.h"

namespace platform {

// Where the ticks go. It runs only while the pendulum swings: StartTicks() gets it ready for
// the first tick of a run, StopTicks() drops a tick that has not started to sound and idles it
// once the tick sounding has played out.
// Both return at once.
class TickOutput {
  public:
    virtual ~TickOutput() = default;

    virtual void StartTicks() = 0;
    virtual void StopTicks() = 0;
    // Starts the WAV file at `path` so that its first sample sounds a fixed latency after `when`
    // (its output frame, or else its clock instant); cuts off the tick sounding when it starts.
    // Returns at once. A time already past plays at once.
    virtual void ScheduleTick(const std::string& path, const TickTime& when) = 0;
    // The same tick voiced: at another level, or with the bell mixed in on its first frame. An
    // output that cannot mix plays it as it is.
    virtual void ScheduleVoicedTick(const std::string& path, const TickTime& when,
                                    const TickVoicing& voicing) {
        (void)voicing;
        ScheduleTick(path, when);
    }
    // Where the output's frame count stands now; nothing while no output plays. While it
    // plays, the swing keeps the output's time, so picture and sound never drift apart.
    virtual std::optional<OutputFrame> OutputFrameNow() = 0;
    // How long before its instant a tick must be handed to ScheduleTick, in ms, so that it is
    // in place in time; includes the wait until the next pass.
    virtual double TickLeadMs() = 0;
};

}  // namespace platform
