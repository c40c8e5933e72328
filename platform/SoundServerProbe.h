#pragma once

#include "platform/ServerLatency.h"

namespace platform {

// What answers on the client library's default connection, asked once and given up after
// `timeoutMs`: an unknown server when none answers in time.
struct ProbedServer {
    SoundServer server = SoundServer::kUnknown;
    bool hasSink = false;  // NamesASink() of its default sink; a headless one, or one whose
                           // last device went, has none
};
ProbedServer ProbeSoundServer(int timeoutMs);

// Which server names itself so: PipeWire's pulse server says "PulseAudio (on PipeWire x.y.z)".
SoundServer ServerOfName(const char* serverName);

// Whether a server whose default sink has this name has a sink that sounds: none, PipeWire 1.x's
// placeholder and the stand-in both servers put in place of the last sink gone ("auto_null",
// a null sink) are none.
bool NamesASink(const char* defaultSinkName);

}  // namespace platform
