#pragma once

namespace platform {

// Processes every pending window event once, repaints included, and sends what the window
// system was asked meanwhile before it returns.
void PumpWindowEvents();

}  // namespace platform
