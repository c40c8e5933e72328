#include "sound/PlayWave.h"

#include "app/Environment.h"
#include "platform/Paths.h"
#include "sound/FileExists.h"

namespace {

// The sound list shows beep.WAV as "beep", as on a file system that ignores case. Here the
// ending's own spelling has to be found, or a listed sound would never play.
std::string WithListedEnding(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash + 1);
    const std::string file = path.substr(slash + 1);
    for (const std::string& listed : platform::ListFiles(folder, ".wav"))
        if (listed.size() == file.size() &&
            listed.compare(0, file.size() - 4, file, 0, file.size() - 4) == 0)
            return folder + listed;
    return {};
}

}  // namespace

void PlayWave(platform::Services& sys, const std::string& name, double instantMs) {
    // The name is taken as typed: no trimming, no folder or extension handling.
    std::string path = AppPath + name + ".wav";
    if (!FileExists(path)) path = WithListedEnding(path);
    if (path.empty() || !FileExists(path)) return;
    sys.sndPlaySound(path, instantMs);
}
