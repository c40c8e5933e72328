/*
 * Reads time and waits on the monotonic clock, and passes window events to Qt and ticks to the
 * player. The clock and the wait both count whole milliseconds of the same nanosecond reading.
 */
#include "platform/RealServices.h"

#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>

#include "platform/MonotonicClock.h"
#include "platform/SingleInstance.h"

namespace platform {

RealServices::RealServices() {
    // The beat loop sleeps to millisecond boundaries; a timer slack of 20 us (the default is 50)
    // keeps every wake-up close to its boundary.
    prctl(PR_SET_TIMERSLACK, 20'000UL, 0, 0, 0);
}

std::uint32_t RealServices::timeGetTime() {
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<std::uint32_t>(MonotonicNs() / 1'000'000);
}

std::uint32_t RealServices::GetTickCount() { return timeGetTime(); }

void RealServices::WaitForNextMillisecond() {
    // At 5'300'000 ns this gives 6'000'000; at exactly 6'000'000 it gives 7'000'000, so the wait
    // always crosses a boundary.
    const std::int64_t next = (MonotonicNs() / 1'000'000 + 1) * 1'000'000;
    const timespec deadline{static_cast<time_t>(next / 1'000'000'000),
                            static_cast<long>(next % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void RealServices::DoEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void RealServices::sndPlaySound(const std::string& path, double instantMs) {
    player_.Play(path, instantMs);
}

void RealServices::EndProgram() {
    player_.Close();
    ReleaseSingleInstance();
    // _exit() runs no destructors and flushes no stdio buffers, so both are dealt with first.
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace platform
