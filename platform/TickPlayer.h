#pragma once

#include <memory>
#include <string>

namespace platform {

// Asynchronous WAV playback on one SDL audio output device.
class TickPlayer {
  public:
    // Sets the process's sound-server latency: construct before other threads start.
    TickPlayer();
    ~TickPlayer();
    TickPlayer(const TickPlayer&) = delete;
    TickPlayer& operator=(const TickPlayer&) = delete;

    // Starts opening the output device in the background; returns at once. The calling thread
    // is the one that plays the ticks: it is given a raised scheduling priority.
    void OpenAsync();
    // Decodes the WAV at `path` anew and starts it so that its first sample sounds a fixed
    // latency after clock instant `instantMs` (timeGetTime's units); cuts off the sound playing.
    // Returns at once; any failure (no file, broken WAV, no device) is silence.
    void Play(const std::string& path, double instantMs);
    // Stops playback and releases the device.
    void Close();
    // True once the device is open and has not been lost (for tests and the benchmark).
    bool IsOpen() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
