/*
 * Carries out the session calls on one Ableton Link instance that runs on the program's monotonic
 * clock. Each change to the tempo, beat or playing state captures the session state, edits that
 * copy and commits it; without the commit the edit would be lost. Times come in as milliseconds
 * and go to Link as whole microseconds.
 */
#include <ableton/Link.hpp>
#include <chrono>
#include <cmath>

#include "platform/LinkSession.h"
#include "platform/MonotonicClock.h"

namespace platform {

namespace {

// Link's clock is the program's monotonic clock, the one it maps to the output's frames, rather
// than Link's default of the raw one: no second clock to map.
struct LinkClock {
    std::chrono::microseconds micros() const {
        return std::chrono::microseconds(MonotonicNs() / 1000);
    }
};
using MonotonicLink = ableton::BasicLink<LinkClock>;

std::chrono::microseconds Micros(double ms) {
    // Rounds to the nearest microsecond where a plain cast would cut: 2.7506 ms gives 2751.
    return std::chrono::microseconds(std::llround(ms * 1000));
}

class AbletonLinkSession final : public LinkSession {
  public:
    void Join(bool join) override { link_.enable(join); }

    SessionNow Now(double quantum) override {
        const auto state = link_.captureAppSessionState();
        // One reading serves both the time and the beat, so that the two describe the same
        // instant.
        const auto at = link_.clock().micros();
        SessionNow now;
        now.atMs = static_cast<double>(at.count()) / 1000;
        now.beat = state.beatAtTime(at, quantum);
        now.bpm = state.tempo();
        now.peers = static_cast<int>(link_.numPeers());
        now.playing = state.isPlaying();
        return now;
    }

    void SetTempo(double bpm, double atMs) override {
        auto state = link_.captureAppSessionState();
        state.setTempo(bpm, Micros(atMs));
        link_.commitAppSessionState(state);
    }

    void PlaceBeat(double beat, double atMs, double quantum) override {
        auto state = link_.captureAppSessionState();
        // With peers in the session, Link waits for the next instant whose phase within the
        // quantum fits theirs; alone, it takes the instant given.
        state.requestBeatAtTime(beat, Micros(atMs), quantum);
        link_.commitAppSessionState(state);
    }

    void ShareStartStop(bool share) override { link_.enableStartStopSync(share); }

    void SetPlaying(bool playing, double atMs) override {
        auto state = link_.captureAppSessionState();
        state.setIsPlaying(playing, Micros(atMs));
        link_.commitAppSessionState(state);
    }

  private:
    MonotonicLink link_{120};
};

}  // namespace

bool LinkBuiltIn() { return true; }

std::unique_ptr<LinkSession> OpenLinkSession() { return std::make_unique<AbletonLinkSession>(); }

}  // namespace platform
