#pragma once

#include <string>

#include "platform/Services.h"

namespace sound {

// Plays folder + name + ".wav" for the beat at `when`, if that file can be opened; otherwise the
// beat stays silent. `folder` is the program folder, ending in "/". Returns at once.
void PlayWave(platform::Services& sys, const std::string& folder, const std::string& name,
              const platform::TickTime& when);

}  // namespace sound
