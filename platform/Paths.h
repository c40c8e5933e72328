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
// Names of the regular, non-hidden files in `folder` whose names end in `extension`
// (compared without regard to case), sorted by name as the user's locale orders words, without
// regard to case. A name that is the extension alone (".wav") counts as not hidden: it names
// the file of the empty name.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension);

}  // namespace platform
