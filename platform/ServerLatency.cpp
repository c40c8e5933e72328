#include "platform/ServerLatency.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace platform {

namespace {
// On PulseAudio the server's output then takes 60 ms of the stream at a time: it wakes for it
// about 17 times a second (at 80 ms, 50 times, and its CPU was twice gtick's).
constexpr int kOwnMs = 160;
// Measured through a PulseAudio null sink: below 40 ms the ticks wander by milliseconds and the
// server's CPU grows with the rate of its requests (at 1 ms it takes most of a core); above
// 200 ms the stream's latency is no longer the one granted (at 250 ms ticks came 5.6 ms early),
// and a tick would wait as long as the latency before the first one sounds.
constexpr int kLeastMs = 40;
constexpr int kMostMs = 200;
// A server not known to be PulseAudio gets these. Through PipeWire's pulse server a latency
// of 100 ms and more runs the graph at 2048 frames while the server asks for 20 ms at a time,
// so each quantum is filled in two or three requests and the ticks wander by up to 0.03 ms.
constexpr int kOwnElsewhereMs = 80;
constexpr int kMostElsewhereMs = 80;
// The server's request when the client leaves it: a quarter of the latency, at most 20 ms.
constexpr int kMostDefaultRequestMs = 20;
// PipeWire runs its whole graph at the least latency a stream asks (its node.latency), to a
// power of two and at most 2048 frames by default. The pulse server gives a stream half of what
// its latency holds beyond two requests: at 80 ms with 20 ms requests, 20 ms, so the graph ran
// at 512 frames and woke 94 times a second (gtick's stream gets 2048, 23 times). Three quanta
// with requests of half one ask for 2048, and the requests stay whole at any quantum of a power
// of two, where another stream's smaller one or a larger one set for the machine holds.
constexpr int kPipeWireQuantumFrames = 2048;
constexpr int kPipeWireFramesPerMs = 48;
}  // namespace

bool OwnBuffers(const char* setting, SoundServer server) {
    return setting == nullptr && server == SoundServer::kPipeWire;
}

bool WritesOver(const char* setting, SoundServer server) {
    return server == SoundServer::kPulseAudio || OwnBuffers(setting, server);
}

ServerLatency ChooseServerLatency(const char* setting, SoundServer server) {
    if (OwnBuffers(setting, server)) {
        const StreamBuffers own = PipeWireBuffers();
        return {(own.queueFrames + own.blockFrames) / kPipeWireFramesPerMs, false};
    }
    const bool pulseAudio = server == SoundServer::kPulseAudio;
    const int own = pulseAudio ? kOwnMs : kOwnElsewhereMs;
    if (setting == nullptr) return {own, false};
    char* end = nullptr;
    errno = 0;
    const long ms = std::strtol(setting, &end, 10);
    if (end == setting || *end != '\0' || errno == ERANGE || ms <= 0) return {own, true};
    const long kept = std::clamp<long>(ms, kLeastMs, pulseAudio ? kMostMs : kMostElsewhereMs);
    return {static_cast<int>(kept), kept != ms};
}

StreamBuffers ExpectedBuffers(int latencyFrames, int framesPerSecond) {
    const int request = std::min(latencyFrames / 4, framesPerSecond / 1000 * kMostDefaultRequestMs);
    // Half of what two requests leave goes to the output, the rest to the queue.
    const int block = std::max(latencyFrames - 2 * request, 0) / 2;
    return {latencyFrames - block, request, block};
}

StreamBuffers GrantedBuffers(int latencyFrames, int queueFrames, int requestFrames) {
    const int request = std::max(requestFrames, 1);
    const int queue = std::max(queueFrames, request);
    return {queue, request, std::clamp(latencyFrames - queue, request, queue)};
}

StreamBuffers PipeWireBuffers() {
    constexpr int request = kPipeWireQuantumFrames / 2;
    return {kPipeWireQuantumFrames + 2 * request, request, kPipeWireQuantumFrames};
}

}  // namespace platform
