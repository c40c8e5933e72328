#pragma once

#include "platform/ServerLatency.h"

namespace platform {

// What answers on the client library's default connection, asked once and given up after
// `timeoutMs`: an unknown server when none answers in time.
struct ProbedServer {
    SoundServer server = SoundServer::kUnknown;
    bool hasSink = false;  // it names a default sink; a headless one, or one whose last device
                           // went, has none
};
ProbedServer ProbeSoundServer(int timeoutMs);

}  // namespace platform
