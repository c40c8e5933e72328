/*
 * Sets the calling thread's timer slack, and ends the process through _exit, which flushes no C
 * stream itself.
 */
#include "platform/Process.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

void SetTimerSlack(unsigned long slackNs) { prctl(PR_SET_TIMERSLACK, slackNs, 0, 0, 0); }

void EndProcessNow(int status) {
    std::fflush(nullptr);
    _exit(status);
}

}  // namespace platform
