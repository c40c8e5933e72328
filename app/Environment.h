#pragma once

#include <string>

// Program-wide values, written once during start-up. Only AppPath and UserSoundPath are read
// afterwards.
extern std::string AppPath;  // folder of the executable, ending in "/"
// The user's own tick sounds, $XDG_DATA_HOME/ruravove/, ending in "/"; empty without a home.
extern std::string UserSoundPath;
extern std::string ExeName;
extern std::string WinDir;
extern std::string SysDir;
extern std::string TempDir;
extern std::string WinIni;
extern std::string CrLf;
extern std::string AppTitle;
extern std::string IniFile;
extern std::string CommandLine;
