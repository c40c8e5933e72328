#include "sound/PlayWave.h"

#include "sound/FileExists.h"

namespace sound {

namespace {

// stem + ".wav" when that file exists, else the first spelling of the ending in other cases
// that does; empty for none. The sound list shows beep.WAV as "beep", as on a file system that
// ignores case, so a listed sound may have its ending in any case. The eight spellings are
// tried one by one instead of listing the folder, which would cost as much as the folder holds.
std::string WithEndingInAnyCase(const std::string& stem) {
    for (int capitals = 0; capitals < 8; ++capitals) {  // bit i: letter i in capitals
        std::string path = stem + ".wav";
        for (int i = 0; i < 3; ++i)
            if ((capitals >> i & 1) != 0) path[path.size() - 3 + i] -= 'a' - 'A';
        if (FileExists(path)) return path;
    }
    return {};
}

}  // namespace

void PlayWave(platform::TickOutput& output, const std::vector<std::string>& folders,
              const std::string& name, const platform::TickTime& when) {
    // The name is taken as typed: no trimming, no folder or extension handling.
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;  // it would name a file of the working folder
        if (const std::string path = WithEndingInAnyCase(folder + name); !path.empty()) {
            output.ScheduleTick(path, when);
            return;
        }
    }
}

}  // namespace sound
