/*
 * Turns a screen's refresh rate into a period and sleeps to absolute instants, so a wait resumed
 * after a signal keeps its end.
 */
#include "platform/RefreshTiming.h"

#include <time.h>

#include <QGuiApplication>
#include <QScreen>
#include <cerrno>

namespace platform {

double RefreshPeriodMs(const QScreen* screen) {
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const double hz = screen != nullptr ? screen->refreshRate() : 0;
    // A 144 Hz screen gives 6.94 ms; no screen gives 16.67.
    return 1000.0 / (hz >= 1 ? hz : 60);
}

void SleepUntilNs(std::int64_t ns) {
    const timespec deadline{static_cast<time_t>(ns / 1'000'000'000),
                            static_cast<long>(ns % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

}  // namespace platform
