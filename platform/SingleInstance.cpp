#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {

namespace {

int runtimeLock = -1;
int fallbackLock = -1;

std::string LockName() { return "ruravove-" + std::to_string(getuid()) + ".lock"; }

// Only a folder of our own that nobody else may write to keeps others from holding or
// planting our lock: a real folder, not a link, owned by us, not writable by group or others.
// It is checked on the folder opened, so that it cannot be swapped between check and use.
int OpenPrivateFolder(const std::string& path) {
    if (path.empty() || path[0] != '/') return -1;  // a relative one would move with the cwd
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The lock file in `folder` (closed here), locked; -1 when another instance holds it, or it
// cannot be had.
int LockIn(int folder) {
    if (folder < 0) return -1;
    const int fd =
        openat(folder, LockName().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    close(folder);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// $XDG_RUNTIME_DIR when it is private, as it should be.
int RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime ? OpenPrivateFolder(runtime) : -1;
}

// A 0700 folder of our own below $TMPDIR, or /tmp; made if missing.
int FallbackFolder() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder =
        std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/ruravove-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    return OpenPrivateFolder(folder);
}

}  // namespace

// The lock belongs in the runtime folder, but that folder can appear during a run (Qt makes a
// missing one), go (the session's end removes it) or come back, and a start that looked there
// would then not see an instance that looked elsewhere. So every start meets every other in
// the fallback folder's lock, held exclusively; the runtime folder's lock guards as well, for
// when the fallback folder cannot be had.
bool AcquireSingleInstance() {
    const int runtime = RuntimeFolder();
    const int fallback = FallbackFolder();
    if (runtime < 0) {
        const int own = LockIn(fallback);
        if (own < 0) return false;
        fallbackLock = own;
        return true;
    }
    // Without a private fallback folder only the runtime folder's lock guards: a fallback
    // folder planted by someone else must not keep the program from starting.
    const bool guardFallback = fallback >= 0;
    const int own = LockIn(runtime);
    const int meeting = LockIn(fallback);
    if (own < 0 || (guardFallback && meeting < 0)) {
        if (own >= 0) close(own);
        if (meeting >= 0) close(meeting);
        return false;
    }
    runtimeLock = own;
    fallbackLock = meeting;
    return true;
}

void ReleaseSingleInstance() {
    for (int* fd : {&runtimeLock, &fallbackLock}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
}

}  // namespace platform
