/*
 * Builds a file's stamp from a single stat call, with both times as whole nanoseconds that compare
 * exactly.
 */
#include "platform/FileStamp.h"

#include <sys/stat.h>

namespace platform {

namespace {

std::int64_t Ns(const timespec& at) {
    // 3 s and 5 ns make 3000000005.
    return static_cast<std::int64_t>(at.tv_sec) * 1000000000 + at.tv_nsec;
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size), Ns(info.st_mtim), Ns(info.st_ctim)};
}

}  // namespace platform
