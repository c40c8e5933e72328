#include "platform/RealServices.h"

#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cerrno>
#include <cstdio>

#include "platform/SingleInstance.h"

namespace platform {

namespace {

std::int64_t MonotonicNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

RealServices::RealServices() {
    // The beat loop sleeps to millisecond boundaries; the default 50 us slack is too coarse for
    // nothing, 20 us keeps wake-ups close without costing the kernel much.
    prctl(PR_SET_TIMERSLACK, 20'000UL, 0, 0, 0);
}

std::uint32_t RealServices::timeGetTime() {
    return static_cast<std::uint32_t>(MonotonicNanoseconds() / 1'000'000);
}

std::uint32_t RealServices::GetTickCount() { return timeGetTime(); }

void RealServices::WaitForNextMillisecond() {
    const std::int64_t next = (MonotonicNanoseconds() / 1'000'000 + 1) * 1'000'000;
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
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace platform
