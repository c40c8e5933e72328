#pragma once

#include <string>

namespace sound {

// True when `path` names a file that can be opened for reading; its content is not read.
bool FileExists(const std::string& path);

}  // namespace sound
