#pragma once

#include <sys/resource.h>
#include <time.h>

#include <cstdint>
#include <cstdio>

// The pace the floor clients keep: a pass at each refresh of a 60 Hz screen for `seconds`, after
// two seconds to settle, and their CPU (user + system, % of one core) over the counted seconds.
class FloorPace {
  public:
    explicit FloorPace(int seconds) : seconds_(seconds), next_(Now()) {}

    // Sleeps to the next refresh and returns the pass's number, or -1 once the run is over.
    int NextPass() {
        if (pass_ == kSettle) cpuFrom_ = CpuSeconds();
        if (pass_ == (seconds_ + 2) * 60) return -1;
        next_ += kPeriodNs;
        const timespec at{static_cast<time_t>(next_ / 1'000'000'000), next_ % 1'000'000'000};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
        return pass_++;
    }

    void Report() const {
        std::printf("floor_cpu_percent %.2f\n", 100 * (CpuSeconds() - cpuFrom_) / seconds_);
    }

  private:
    static constexpr std::int64_t kPeriodNs = 16'666'667;
    static constexpr int kSettle = 120;

    static double CpuSeconds() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    static std::int64_t Now() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return t.tv_sec * 1'000'000'000LL + t.tv_nsec;
    }

    int seconds_;
    std::int64_t next_;
    int pass_ = 0;
    double cpuFrom_ = 0;
};
