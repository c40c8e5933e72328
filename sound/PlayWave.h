#pragma once

#include <string>

#include "platform/Services.h"

// Plays AppPath + name + ".wav" for the beat at clock instant `instantMs`, if that file can be
// opened; otherwise the beat stays silent. Returns at once.
void PlayWave(platform::Services& sys, const std::string& name, double instantMs);
