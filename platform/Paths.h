#pragma once

#include <string>
#include <vector>

// File-system look-ups the start-up needs. Failures give empty texts, never exceptions.
namespace platform {

// Full path of the running executable, symbolic links resolved.
std::string ExecutablePath();
// Folder for system-wide configuration, for programs, and for temporary files.
std::string WindowsDirectory();
std::string SystemDirectory();
std::string TempPath();
// Canonical form of an existing path; empty when the path does not exist.
std::string GetLongPathName(const std::string& path);
// The user's own data folder: $XDG_DATA_HOME when it is an absolute path, else
// $HOME/.local/share; empty when neither is there. Nothing is created.
std::string UserDataHome();
// The user's own configuration folder, by the same rules: $XDG_CONFIG_HOME, else
// $HOME/.config.
std::string UserConfigHome();
// Names of the regular, non-hidden files in the folders whose names end in `extension`
// (compared without regard to case), in one list sorted by name as the user's locale orders
// words, without regard to case. A name that is the extension alone (".wav") counts as not
// hidden: it names the file of the empty name. A file of an earlier folder hides the files of
// later ones whose names differ from its own at most in the case of the ending. Empty folder
// names are skipped.
std::vector<std::string> ListFiles(const std::vector<std::string>& folders,
                                   const std::string& extension);

}  // namespace platform
