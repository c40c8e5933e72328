#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {

namespace {

int lockFd = -1;

// Only a folder of our own that nobody else may write to keeps others from holding or
// planting our lock: a real folder, not a link, owned by us, not writable by group or others.
bool IsPrivate(const std::string& folder) {
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// $XDG_RUNTIME_DIR when it is private, as it should be; otherwise, or without it, a 0700 folder
// of our own in /tmp. Empty when neither is private.
std::string LockFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime && IsPrivate(runtime))
        return runtime;
    const char* tmp = std::getenv("TMPDIR");
    std::string folder =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/ruravove-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    return IsPrivate(folder) ? folder : std::string();
}

}  // namespace

bool AcquireSingleInstance() {
    const std::string folder = LockFolder();
    if (folder.empty()) return false;
    const std::string path = folder + "/ruravove-" + std::to_string(getuid()) + ".lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    lockFd = fd;
    return true;
}

void ReleaseSingleInstance() {
    if (lockFd >= 0) close(lockFd);
    lockFd = -1;
}

}  // namespace platform
