#pragma once

#include <memory>

#include "platform/AudioOutput.h"

namespace platform {

// The output the program plays on: the PulseAudio server's stream of its own where a server
// answers (and SDL_AUDIODRIVER names no other driver), else SDL's output, which finds ALSA.
std::unique_ptr<AudioOutput> DefaultAudioOutput();

}  // namespace platform
