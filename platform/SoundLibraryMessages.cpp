/*
 * Replaces ALSA's process-wide error handler with one that ignores every message it gets.
 */
#include "platform/SoundLibraryMessages.h"

#include <alsa/asoundlib.h>

namespace platform {

namespace {

void Drop(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceSoundLibrary() { snd_lib_error_set_handler(Drop); }

}  // namespace platform
