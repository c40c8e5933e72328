/*
 * Changes the calling thread's own scheduling and ignores the results, so a refusal leaves it
 * running as before.
 */
#include "platform/ThreadPriority.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

void RaiseThreadPriority() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10); }

void RaiseToRealtime() noexcept {
    const sched_param priority{.sched_priority = 3};
    sched_setscheduler(0, SCHED_RR | SCHED_RESET_ON_FORK, &priority);
}

}  // namespace platform
