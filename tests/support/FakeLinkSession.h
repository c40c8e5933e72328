#pragma once

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/LinkSession.h"

// A Link session scripted on a test's clock: a straight beat grid, beat `beat` at `atMs` and
// `bpm` from there, that tests change as a peer would; it keeps what the program asked of it.
class FakeLinkSession : public platform::LinkSession {
  public:
    explicit FakeLinkSession(std::function<double()> clockMs) : clockMs_(std::move(clockMs)) {}

    struct Placed {
        double beat, atMs, quantum;
    };
    int peers = 0;
    bool joined = false;
    bool playing = false;  // the shared start/stop state
    bool sharesStartStop = false;
    std::vector<std::pair<bool, double>> playingSet;  // what SetPlaying was given
    std::vector<double> tempos;                       // what SetTempo was given
    std::vector<double> temposAt;                     // and from when
    std::vector<Placed> placed;                       // what PlaceBeat was given

    double BeatAt(double ms) const { return beat_ + (ms - atMs_) * bpm_ / 60000; }
    double MsAt(double beat) const { return atMs_ + (beat - beat_) * 60000 / bpm_; }
    // A peer's tempo from now on, the beat kept.
    void PeerTempo(double bpm) { Rebase(bpm, clockMs_()); }

    void Join(bool join) override { joined = join; }
    platform::SessionNow Now(double) override {
        const double at = clockMs_();
        return {at, BeatAt(at), bpm_, peers, sharesStartStop && playing};
    }
    void SetTempo(double bpm, double atMs) override {
        tempos.push_back(bpm);
        temposAt.push_back(atMs);
        Rebase(bpm, atMs);
    }
    void PlaceBeat(double beat, double atMs, double quantum) override {
        placed.push_back({beat, atMs, quantum});
        // Alone the beat goes where asked; with peers the grid stays.
        if (peers == 0) {
            beat_ = beat;
            atMs_ = atMs;
        }
    }
    void ShareStartStop(bool share) override { sharesStartStop = share; }
    void SetPlaying(bool play, double atMs) override {
        playingSet.emplace_back(play, atMs);
        playing = play;
    }

  private:
    void Rebase(double bpm, double at) {
        beat_ = BeatAt(at);
        atMs_ = at;
        bpm_ = bpm;
    }

    std::function<double()> clockMs_;
    double beat_ = 0.3;
    double atMs_ = 0;
    double bpm_ = 120;
};
