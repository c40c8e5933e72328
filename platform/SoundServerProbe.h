#pragma once

#include "platform/ServerLatency.h"

namespace platform {

// Which server answers on the client library's default connection, asked once and given up
// after `timeoutMs`: unknown when none answers in time.
SoundServer ProbeSoundServer(int timeoutMs);

}  // namespace platform
