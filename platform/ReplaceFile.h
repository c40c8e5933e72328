#pragma once

#include <string>

namespace platform {

// Writes `text` to a new file of the user's own (mode 0600) in the folder of `path`, creating
// the folder, and renames it over `path`, so the file is always whole and nothing already in
// the folder is opened or followed. Empty on success, else why it failed; nothing is left
// behind then.
std::string ReplaceFile(const std::string& path, const std::string& text);

}  // namespace platform
