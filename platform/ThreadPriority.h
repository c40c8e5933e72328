#pragma once

namespace platform {

// Asks for a raised scheduling priority (nice -10) for the calling thread, which threads it
// starts afterwards inherit: where the system grants it, other busy processes cannot hold the
// beat loop or the tick loading up for long. Not granted, the thread runs as it was.
void RaiseThreadPriority();
// Asks for realtime priority for the calling thread, one that fills an output's buffers: below
// the sound server's own, and not passed on to the threads and processes it starts. Not
// granted, the thread runs as it was.
void RaiseToRealtime() noexcept;

}  // namespace platform
