/*
 * A file present but not openable for reading counts as missing.
 */
#include "sound/FileExists.h"

#include "platform/OpenForReading.h"

namespace sound {

bool FileExists(const std::string& path) { return platform::OpensForReading(path); }

}  // namespace sound
