#pragma once

#include <optional>

namespace platform {

// The sound server latency the program asks for, in ms, from the user's PULSE_LATENCY_MSEC
// (nullptr when unset). A whole number within what the server grants and the program can
// place ticks by stands; a larger or smaller one is kept to that range; anything else (not a
// number, 0, negative), which the client library would ignore while the ticks were planned by
// it, gives the program's own.
struct ServerLatency {
    int ms;
    bool replaced;  // the user's setting did not stand as it was
};
ServerLatency ChooseServerLatency(const char* setting);

}  // namespace platform
