#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/AudioOutput.h"

namespace sound {

// Asynchronous tick playback on one audio output. Every call returns at once: opening and
// closing the output, and loading each sound, happen on a thread of the player's own, one
// thing at a time, so a slow or hung sound server or a sound file that is slow to decode never
// holds up the caller. Any failure is silence.
class TickPlayer {
  public:
    explicit TickPlayer(std::unique_ptr<platform::AudioOutput> output);
    // Waits up to a second for the player's thread to close the output, then leaves it.
    ~TickPlayer();
    TickPlayer(const TickPlayer&) = delete;
    TickPlayer& operator=(const TickPlayer&) = delete;

    // The output is wanted: open it, and while it is wanted, open it again when it is lost or
    // was missing, at most once a second.
    void Start();
    // Drops the tick that has not started to sound and closes the output, once a tick that
    // has begun to sound has played to its end.
    void Stop();
    // Loads the WAV at `path` and starts it so that its first sample sounds a fixed latency
    // after `when`: its frame of the output's stream while that stream plays, else its clock
    // instant (the program's clock, see UnwrapInstant); cuts off the sound playing. A later call
    // replaces a tick not yet loaded.
    // A voicing other than the plain one (another level, the bell on the tick's first frame)
    // is mixed here too, so the audio thread copies the one tick as ever.
    void Play(const std::string& path, const platform::TickTime& when,
              const platform::TickVoicing& voicing = {});
    // Where the output's frame count stands now, as of the millisecond; nothing while no output
    // plays, before its map is settled, or while it is found off the clock's pace. Any thread.
    std::optional<platform::OutputFrame> FrameNow() const;
    // How long before its instant a tick must be handed to Play to sound in its place.
    double PlayAheadMs() const;
    // True while the output is open and playing (for tests and the benchmark).
    bool IsOpen() const;

    // From a tick's instant, or the frame filled then, to its first sample leaving for the
    // sound server, in ms.
    static constexpr double kSoundAfterInstantMs = 10.0;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace sound
