#pragma once

#include <optional>

namespace platform {

// The sound server latency the program asks for, in ms, from the user's PULSE_LATENCY_MSEC
// (nullptr when unset). A whole number within what the server grants and the program can
// place ticks by stands; a larger or smaller one is kept to that range; anything else (not a
// number, 0, negative), which the client library would ignore while the ticks were planned by
// it, gives the program's own.
struct ServerLatency {
    int ms;
    bool replaced;  // the user's setting did not stand as it was
};
// What answers as the sound server. A latency of the user's above 80 ms leaves PipeWire's pulse
// server filling at odd frames of its quantum, so the larger ones are for PulseAudio only. On
// PipeWire with none set the program asks for its own buffers (PipeWireBuffers()), which
// PULSE_LATENCY_MSEC would replace: ms is then what they come to, and the variable stays unset.
enum class SoundServer { kUnknown, kPulseAudio, kPipeWire };
ServerLatency ChooseServerLatency(const char* setting,
                                  SoundServer server = SoundServer::kPulseAudio);
// Whether the program asks for its own buffers: PipeWire's pulse server, no latency set.
bool OwnBuffers(const char* setting, SoundServer server);
// Whether the stream's buffered frames may be written over before they play: on PulseAudio, and
// on PipeWire with the program's own buffers. PipeWire at 20 ms requests of a latency set by the
// user took frames written over, but put the ticks then up to milliseconds off their frames.
bool WritesOver(const char* setting, SoundServer server);

// How the server buffers a stream that asks for a latency of `latencyFrames` the way the client
// library asks when PULSE_LATENCY_MSEC is set (the latency adjusted, the request left to the
// server): it queues `queueFrames` of the stream (tlength), asks for more once `requestFrames`
// are missing (minreq), and its output takes `blockFrames` at a time (its own latency, the rest
// of the total), which the stream refills at once.
struct StreamBuffers {
    int queueFrames;
    int requestFrames;
    int blockFrames;
};
// What a PulseAudio server grants.
StreamBuffers ExpectedBuffers(int latencyFrames, int framesPerSecond);
// From what the server did grant: the output took what the queue was not given.
StreamBuffers GrantedBuffers(int latencyFrames, int queueFrames, int requestFrames);
// What the program asks of PipeWire's pulse server at 48 kHz, and what it grants: the quantum
// the server then runs its whole graph at is the stream's block.
StreamBuffers PipeWireBuffers();

}  // namespace platform
