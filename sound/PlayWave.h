#pragma once

#include <string>
#include <vector>

#include "platform/TickOutput.h"

namespace sound {

// Plays folder + name + ".wav" on `output` for the beat at `when`, from the first of
// `folders` where that file can be opened; otherwise the beat stays silent. Each folder ends in
// "/"; empty ones are skipped. Returns at once.
void PlayWave(platform::TickOutput& output, const std::vector<std::string>& folders,
              const std::string& name, const platform::TickTime& when);

}  // namespace sound
