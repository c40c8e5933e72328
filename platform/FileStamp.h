#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// What tells one version of a file from another: a file replaced under the same name, or
// rewritten in place, has another stamp.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file `path` names (through links); nothing when it cannot be looked at. Does
// not open the file.
std::optional<FileStamp> StampOf(const std::string& path);

}  // namespace platform
