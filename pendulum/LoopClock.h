#pragma once

#include <cstdint>

#include "platform/Services.h"

// Readings of the 32-bit millisecond clock as a count that does not wrap: each reading adds
// its difference to the previous one modulo 2^32, so the pass across the wrap is an ordinary
// pass. Every Read() is one reading of the clock.
class LoopClock {
public:
    explicit LoopClock(platform::Services& sys) : sys_(sys) {}

    double Read() {
        const std::uint32_t reading = sys_.timeGetTime();
        if (!started_) {
            now_ = reading;
            started_ = true;
        } else {
            now_ += static_cast<std::uint32_t>(reading - last_);
        }
        last_ = reading;
        return static_cast<double>(now_);
    }

private:
    platform::Services& sys_;
    bool started_ = false;
    std::uint32_t last_ = 0;
    std::uint64_t now_ = 0;
};
