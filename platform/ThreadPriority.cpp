/*
 * Renices just the calling thread, as Linux's setpriority() accepts a thread ID.
 */
#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace platform {

void RaiseThreadPriority() { setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10); }

}  // namespace platform
