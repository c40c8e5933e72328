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

std::vector<std::string> FindSounds(const std::vector<std::string>& folders,
                                    const std::string& name, std::size_t most) {
    // The name is taken as typed: no trimming, no folder or extension handling.
    std::vector<std::string> paths;
    for (const std::string& folder : folders) {
        if (paths.size() >= most) break;
        if (folder.empty()) continue;  // it would name a file of the working folder
        if (std::string path = WithEndingInAnyCase(folder + name); !path.empty())
            paths.push_back(std::move(path));
    }
    return paths;
}

std::string FindSound(const std::vector<std::string>& folders, const std::string& name) {
    std::vector<std::string> paths = FindSounds(folders, name, 1);
    return paths.empty() ? std::string() : std::move(paths.front());
}

void PlayWave(platform::TickOutput& output, const std::vector<std::string>& folders,
              const std::string& name, const platform::TickTime& when) {
    PlayVoiced(output, folders, name, when, {});
}

void PlayVoiced(platform::TickOutput& output, const std::vector<std::string>& folders,
                const std::string& name, const platform::TickTime& when,
                const platform::TickVoicing& voicing) {
    const std::string path = FindSound(folders, name);
    if (path.empty()) return;
    if (voicing.Plain())
        output.ScheduleTick(path, when);
    else
        output.ScheduleVoicedTick(path, when, voicing);
}

}  // namespace sound
