#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// The text of the regular file at `path`, of at most `mostBytes + 1` bytes (so that a longer
// file shows as longer), or nothing when it cannot be read or is no regular file. Never
// blocks: a FIFO, a device or a socket in the file's place reads as nothing.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t mostBytes);

}  // namespace platform
