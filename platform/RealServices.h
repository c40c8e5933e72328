#pragma once

#include "platform/Services.h"
#include "platform/TickPlayer.h"

namespace platform {

// The machine's own clocks, Qt's event pump and the SDL tick player.
class RealServices final : public Services {
public:
    RealServices();

    std::uint32_t timeGetTime() override;
    std::uint32_t GetTickCount() override;
    void WaitForNextMillisecond() override;
    void DoEvents() override;
    void sndPlaySound(const std::string& path, double instantMs) override;
    [[noreturn]] void EndProgram() override;

    TickPlayer& Player() { return player_; }

private:
    TickPlayer player_;
};

}  // namespace platform
