#pragma once

#include <cstdint>

#include "platform/Services.h"
#include "sound/TickPlayer.h"

// The machine's own clocks, Qt's event pump and the SDL tick player.
class RealServices final : public platform::Services {
  public:
    // Sets up the process's timer and sound settings: construct before Qt starts threads.
    RealServices();

    std::uint32_t timeGetTime() override;
    std::uint32_t GetTickCount() override;
    void WaitForNextRefresh() override;
    void WaitForNextMillisecond() override;
    void DoEvents() override;
    void StartTicks() override;
    void StopTicks() override;
    void ScheduleTick(const std::string& path, const platform::TickTime& when) override;
    void ScheduleVoicedTick(const std::string& path, const platform::TickTime& when,
                            const platform::TickVoicing& voicing) override;
    std::optional<platform::OutputFrame> OutputFrameNow() override;
    double TickLeadMs() override;
    [[noreturn]] void EndProgram() override;

  private:
    sound::TickPlayer player_;
    std::int64_t nextRefreshNs_ = 0;  // on the grid of the screen's refreshes
};
