#pragma once

#include <cstdint>

namespace pendulum {

// Readings of the 32-bit millisecond clock as a count that does not wrap: each reading adds
// its difference to the previous one modulo 2^32, so the pass across the wrap is an ordinary
// pass.
class UnwrappedClock {
  public:
    double operator()(std::uint32_t reading) {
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
    bool started_ = false;
    std::uint32_t last_ = 0;
    std::uint64_t now_ = 0;
};

}  // namespace pendulum
