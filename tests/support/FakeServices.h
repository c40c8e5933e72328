#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "placement/UnwrapInstant.h"
#include "platform/Services.h"

// Scripted time for tests: the clock moves only when the code waits for the next refresh, or
// when a test moves it. The pump runs the test's script instead of real window events.
class FakeServices : public platform::Services {
  public:
    struct Tick {
        std::string path;
        double instantMs;
        std::uint64_t stream;    // 0, or the output stream whose frame it was placed at
        std::int64_t frame;      // that frame
        std::uint32_t handedAt;  // the clock when the tick was handed over
        bool cancelled = false;  // dropped by StopTicks before its instant
        platform::TickVoicing voicing{};
        bool voiced = false;  // handed over through ScheduleVoicedTick
    };
    std::uint32_t now = 0;    // the millisecond clock
    std::uint32_t ticks = 0;  // the tap tick counter
    std::function<void()> onPump;
    // How far each wait for the next refresh moves the clock; one millisecond unless scripted.
    std::function<std::uint32_t()> refreshWait = [] { return 1u; };
    double leadMs = 0;  // what TickLeadMs answers
    // What OutputFrameNow answers: no output unless the test scripts one.
    std::function<std::optional<platform::OutputFrame>()> outputFrame;
    std::vector<Tick> played;
    int pumps = 0;
    bool outputOn = false;
    int outputStarts = 0;
    bool ended = false;  // EndProgram was called; the fake returns, the real one never does

    std::uint32_t timeGetTime() override { return now; }
    std::uint32_t GetTickCount() override { return ticks; }
    void WaitForNextRefresh() override { now += refreshWait(); }
    void WaitForNextMillisecond() override { ++now; }
    void DoEvents() override {
        ++pumps;
        if (onPump) onPump();
    }
    void StartTicks() override {
        outputOn = true;
        ++outputStarts;
    }
    void StopTicks() override {
        outputOn = false;
        for (Tick& tick : played)
            if (!Come(tick)) tick.cancelled = true;
    }
    void ScheduleTick(const std::string& path, const platform::TickTime& when) override {
        played.push_back({path, when.instantMs, when.stream, when.frame, now});
    }
    void ScheduleVoicedTick(const std::string& path, const platform::TickTime& when,
                            const platform::TickVoicing& voicing) override {
        played.push_back(
            {path, when.instantMs, when.stream, when.frame, now, false, voicing, true});
    }
    std::optional<platform::OutputFrame> OutputFrameNow() override {
        return outputFrame ? outputFrame() : std::nullopt;
    }
    double TickLeadMs() override { return leadMs; }
    void EndProgram() override { ended = true; }

    // Ticks handed over, not dropped, whose instant has come.
    std::vector<Tick> Heard() const {
        std::vector<Tick> heard;
        for (const Tick& tick : played)
            if (!tick.cancelled && Come(tick)) heard.push_back(tick);
        return heard;
    }

  private:
    bool Come(const Tick& tick) const { return sound::UnwrapInstant(tick.instantMs, now) <= now; }
};
