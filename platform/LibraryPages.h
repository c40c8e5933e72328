#pragma once

#include <span>
#include <string>
#include <vector>

namespace platform {

// The paths of the shared objects the process has loaded, in the order they came.
std::vector<std::string> LoadedLibraries();

// Lets go of the pages of `libraries` that the process maps only as the files have them: their
// code and read-only tables, in mappings that hold no page of the process's own. The system's
// file cache keeps them, and a page used again is mapped again from there. Returns how many
// mappings it let go of.
int ReleaseFilePages(std::span<const std::string> libraries);

}  // namespace platform
