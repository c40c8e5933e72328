#pragma once

namespace platform {

// Keeps ALSA's error messages off the terminal. SDL tries ALSA when no sound server answers,
// and on a machine without sound ALSA prints its failures to standard error; the program goes
// on silently all the same. Call before the sound device is opened.
void SilenceSoundLibrary();

}  // namespace platform
