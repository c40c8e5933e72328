#pragma once

#include <string>

namespace platform {

// Opens `path` for reading and closes it again at once. True when that worked and the path
// names no folder (a folder opens for reading too on this system).
bool OpensForReading(const std::string& path);

}  // namespace platform
