#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Services.h"

// Scripted time for tests: the clock moves only when the code waits for the next millisecond,
// or when a test moves it. The pump runs the test's script instead of real window events.
class FakeServices : public platform::Services {
public:
    struct Tick {
        std::string path;
        double instantMs;
        std::uint32_t playedAt;
    };
    struct Ended {};  // thrown by EndProgram, so a test sees the program end

    std::uint32_t now = 0;  // the millisecond clock
    std::uint32_t ticks = 0;  // the tap tick counter
    std::function<void()> onPump;
    std::vector<Tick> played;
    int pumps = 0;

    std::uint32_t timeGetTime() override { return now; }
    std::uint32_t GetTickCount() override { return ticks; }
    void WaitForNextMillisecond() override { ++now; }
    void DoEvents() override {
        ++pumps;
        if (onPump) onPump();
    }
    void sndPlaySound(const std::string& path, double instantMs) override {
        played.push_back({path, instantMs, now});
    }
    [[noreturn]] void EndProgram() override { throw Ended{}; }
};
