#pragma once

#include <sys/types.h>
#include <string>

namespace platform {

// The lock that marks this user's running instance is a listening socket bound to a name of the
// abstract namespace, "<id>.<uid>": the kernel keeps such names per network namespace and outside
// every file system, so no environment variable moves the lock, no other user can rename or
// remove it, nothing is left behind, and the kernel drops it when the process ends, however it
// ends. The same socket takes a second start's options when there is no session bus.
enum class InstanceLock {
    Own,       // this process holds it now
    Running,   // another process of this user holds it
    Squatted,  // a process of another user holds the name
    Failed,    // no socket can be had
};
InstanceLock AcquireSingleInstance(const std::string& id);
// The listening socket while this process holds the lock, else -1.
int InstanceSocket();
// Drops the lock before the process ends.
void ReleaseSingleInstance();

// A connection to the socket of the instance that holds the lock, when its holder is this user:
// its descriptor and the holder's process id, or -1 and 0.
struct InstanceConnection {
    int fd = -1;
    pid_t pid = 0;
};
InstanceConnection ConnectToInstance(const std::string& id);
// The user of the process at the other end of a unix socket, or -1.
uid_t PeerUser(int fd);

}  // namespace platform
