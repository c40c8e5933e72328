#include "sound/FileExists.h"

#include "platform/OpenForReading.h"

bool FileExists(const std::string& path) { return platform::OpensForReading(path); }
