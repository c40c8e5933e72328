/*
 * Asks the sound server who it is over a short-lived connection and sorts the answer into a server
 * kind and whether it has a usable sink. ProbeSoundServer turns the client library's main loop by
 * hand on the calling thread, which it blocks until an answer, a failure or the timeout.
 * OnServerInfo runs inside that loop and fills the Probe on its stack.
 */
#include "platform/SoundServerProbe.h"

#include <pulse/pulseaudio.h>

#include <cstring>

#include "platform/MonotonicClock.h"

namespace platform {

namespace {

struct Probe {
    bool answered = false;
    ProbedServer got;
};

void OnServerInfo(pa_context*, const pa_server_info* info, void* userdata) {
    auto* probe = static_cast<Probe*>(userdata);
    probe->answered = true;
    // The query failed. `answered` is set already, so the loop ends and the defaults stay.
    if (info == nullptr) return;
    // The strings in `info` last only for this callback, so they are judged here and not kept.
    probe->got.server = ServerOfName(info->server_name);
    probe->got.hasSink = NamesASink(info->default_sink_name);
}

}  // namespace

SoundServer ServerOfName(const char* serverName) {
    if (serverName == nullptr) return SoundServer::kUnknown;
    return std::strstr(serverName, "PipeWire") != nullptr ? SoundServer::kPipeWire
                                                          : SoundServer::kPulseAudio;
}

bool NamesASink(const char* defaultSinkName) {
    return defaultSinkName != nullptr && *defaultSinkName != 0 &&
           std::strcmp(defaultSinkName, "@DEFAULT_SINK@") != 0 &&
           std::strcmp(defaultSinkName, "auto_null") != 0;
}

ProbedServer ProbeSoundServer(int timeoutMs) {
    pa_mainloop* loop = pa_mainloop_new();
    if (loop == nullptr) return {};
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Velkor's Ruravove");
    Probe probe;
    pa_operation* asked = nullptr;
    // PA_CONTEXT_NOAUTOSPAWN keeps the probe from starting a server itself.
    if (context != nullptr &&
        pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const double deadline = MonotonicMs() + timeoutMs;
        while (!probe.answered) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state)) break;
            // The server can be asked only once the context is ready; `asked` keeps later turns
            // from asking again.
            if (state == PA_CONTEXT_READY && asked == nullptr)
                asked = pa_context_get_server_info(context, &OnServerInfo, &probe);
            // Milliseconds, while pa_mainloop_prepare() takes microseconds: 250 left becomes
            // 250000.
            const double left = deadline - MonotonicMs();
            if (left <= 0) break;
            // Each turn waits no longer than the time left.
            if (pa_mainloop_prepare(loop, static_cast<int>(left * 1000)) < 0 ||
                pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
                break;
        }
    }
    if (asked != nullptr) {
        // Cancelled before the disconnect, so that the callback cannot run any more.
        pa_operation_cancel(asked);
        pa_operation_unref(asked);
    }
    if (context != nullptr) {
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
    // Freed last, as the context works through this loop.
    pa_mainloop_free(loop);
    return probe.got;
}

}  // namespace platform
