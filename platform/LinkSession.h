#pragma once

#include <memory>

// A shared tempo and beat grid with other music programs on the network (Ableton Link). Its
// own threads do the talking; what the program sees of it is read on the window's thread.
namespace platform {

// The session at one instant of the monotonic clock (MonotonicMs): beat `beat`, counted so that
// multiples of the quantum asked for are its bar lines, at `bpm` beats a minute.
struct SessionNow {
    double atMs = 0;
    double beat = 0;
    double bpm = 0;
    int peers = 0;         // the other programs in the session
    bool playing = false;  // the session's shared start/stop state
};

class LinkSession {
  public:
    virtual ~LinkSession() = default;

    // Joins the session, or leaves it; the program's grid stays where it was.
    virtual void Join(bool join) = 0;
    virtual SessionNow Now(double quantum) = 0;
    // Sets the tempo for every peer from instant `atMs` on: the beat there stays.
    virtual void SetTempo(double bpm, double atMs) = 0;
    // Puts `beat` at instant `atMs`: alone, exactly; with peers, the grid stays and the beat
    // goes to the nearest instant with the same place in the bar.
    virtual void PlaceBeat(double beat, double atMs, double quantum) = 0;
    // Shares START and STOP with the peers that do, or not.
    virtual void ShareStartStop(bool share) = 0;
    virtual void SetPlaying(bool playing, double atMs) = 0;
};

// Whether this build has Link. A build with it is under the GPL (version 2 or later) as a whole.
bool LinkBuiltIn();
// The Link session of a build with Link, not yet joined; its threads start here. Nothing in a
// build without it.
std::unique_ptr<LinkSession> OpenLinkSession();

}  // namespace platform
