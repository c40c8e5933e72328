#pragma once

#include <string>

// Program-wide values, written once during start-up. Only AppPath is read afterwards.
extern std::string AppPath;  // folder of the executable, ending in "/"
extern std::string ExeName;
extern std::string WinDir;
extern std::string SysDir;
extern std::string TempDir;
extern std::string WinIni;
extern std::string CrLf;
extern std::string AppTitle;
extern std::string IniFile;
extern std::string CommandLine;
