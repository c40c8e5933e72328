#include "sound/PlayWave.h"

#include "app/Environment.h"
#include "sound/FileExists.h"

void PlayWave(platform::Services& sys, const std::string& name, double instantMs) {
    // The name is taken as typed: no trimming, no folder or extension handling.
    const std::string path = AppPath + name + ".wav";
    if (!FileExists(path)) return;
    sys.sndPlaySound(path, instantMs);
}
