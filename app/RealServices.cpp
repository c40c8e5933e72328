#include "app/RealServices.h"

#include <algorithm>
#include <memory>

#include "platform/DefaultAudioOutput.h"
#include "platform/EventPump.h"
#include "platform/MonotonicClock.h"
#include "platform/Process.h"
#include "platform/RefreshTiming.h"
#include "platform/SdlAudioOutput.h"
#include "platform/SingleInstance.h"
#include "platform/ThreadPriority.h"

namespace {

constexpr std::int64_t kMsNs = 1'000'000;

std::unique_ptr<platform::AudioOutput> ProcessOutput() {
    platform::SdlAudioOutput::SetProcessDefaults();
    return platform::DefaultAudioOutput();
}

}  // namespace

RealServices::RealServices() : player_(ProcessOutput()) {
    // The beat loop sleeps to millisecond boundaries; a timer slack of 20 us (the default is 50)
    // keeps every wake-up close to its boundary.
    platform::SetTimerSlack(20'000);
    // The window's thread runs the beat loop, which hands the ticks over.
    platform::RaiseThreadPriority();
}

std::uint32_t RealServices::timeGetTime() {
    return static_cast<std::uint32_t>(platform::MonotonicNs() / kMsNs);
}

std::uint32_t RealServices::GetTickCount() { return timeGetTime(); }

void RealServices::WaitForNextRefresh() {
    const auto periodNs = static_cast<std::int64_t>(platform::RefreshPeriodMs() * kMsNs);
    const std::int64_t now = platform::MonotonicNs();
    nextRefreshNs_ += periodNs;
    // Back on the grid after a pass that came late, or after a pause.
    if (nextRefreshNs_ <= now || nextRefreshNs_ > now + 2 * periodNs)
        nextRefreshNs_ = now + periodNs;
    // Wake on a millisecond boundary, so that the clock readings after the wait are taken early
    // in their millisecond, and at least on the next one.
    const std::int64_t wake =
        std::max((nextRefreshNs_ + kMsNs - 1) / kMsNs, now / kMsNs + 1) * kMsNs;
    platform::SleepUntilNs(wake);
}

void RealServices::WaitForNextMillisecond() {
    platform::SleepUntilNs((platform::MonotonicNs() / kMsNs + 1) * kMsNs);
}

void RealServices::DoEvents() { platform::PumpWindowEvents(); }

void RealServices::StartTicks() { player_.Start(); }

void RealServices::StopTicks() { player_.Stop(); }

void RealServices::ScheduleTick(const std::string& path, const platform::TickTime& when) {
    player_.Play(path, when);
}

void RealServices::ScheduleVoicedTick(const std::string& path, const platform::TickTime& when,
                                      const platform::TickVoicing& voicing) {
    player_.Play(path, when, voicing);
}

std::optional<platform::OutputFrame> RealServices::OutputFrameNow() { return player_.FrameNow(); }

double RealServices::TickLeadMs() { return player_.PlayAheadMs() + platform::RefreshPeriodMs(); }

void RealServices::EndProgram() {
    // The sound device is left to the system: closing it would wait for a sound server that
    // may never answer.
    platform::ReleaseSingleInstance();
    platform::EndProcessNow(0);
}
