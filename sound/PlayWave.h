#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/TickOutput.h"

namespace sound {

// Plays folder + name + ".wav" on `output` for the beat at `when`, from the first of
// `folders` where that file can be opened; otherwise the beat stays silent. Each folder ends in
// "/"; empty ones are skipped. Returns at once.
void PlayWave(platform::TickOutput& output, const std::vector<std::string>& folders,
              const std::string& name, const platform::TickTime& when);
// The same, voiced: at another level, or with a bell on the tick's first frame. The plain
// voicing plays as PlayWave does.
void PlayVoiced(platform::TickOutput& output, const std::vector<std::string>& folders,
                const std::string& name, const platform::TickTime& when,
                const platform::TickVoicing& voicing);

// The path of folder + name + ".wav" in the first of `folders` where it can be opened, as
// PlayWave finds it; empty for none.
std::string FindSound(const std::vector<std::string>& folders, const std::string& name);
// The same paths in the first `most` folders that have one, in the folders' order.
std::vector<std::string> FindSounds(const std::vector<std::string>& folders,
                                    const std::string& name, std::size_t most);

}  // namespace sound
