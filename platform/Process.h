#pragma once

namespace platform {

// Lets the calling thread's timed sleeps wake at most `slackNs` late; threads it starts
// afterwards inherit it.
void SetTimerSlack(unsigned long slackNs);

// Ends the process at once with `status`, after writing out what the C streams still hold: no
// destructor and no atexit handler runs, so nothing waits on a device that may never answer.
[[noreturn]] void EndProcessNow(int status);

}  // namespace platform
