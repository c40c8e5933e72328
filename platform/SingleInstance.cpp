#include "platform/SingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace platform {

namespace {

int lockSocket = -1;

struct AbstractAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

// A leading NUL puts the name in the abstract namespace; its length is the address's, without
// a terminating NUL.
AbstractAddress AddressOf(const std::string& id) {
    const std::string name = id + "." + std::to_string(getuid());
    AbstractAddress a;
    a.address.sun_family = AF_UNIX;
    const std::size_t room = sizeof(a.address.sun_path) - 1;
    const std::size_t size = name.size() < room ? name.size() : room;
    std::memcpy(a.address.sun_path + 1, name.data(), size);
    a.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return a;
}

// Nothing done on it waits: a holder that hangs with its backlog full would keep a connecting
// start waiting for good, and the lock's accepting would wait for a start that connects and
// leaves.
int NewSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }

ucred PeerCredentials(int fd) {
    ucred credentials{0, static_cast<uid_t>(-1), static_cast<gid_t>(-1)};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        credentials.uid = static_cast<uid_t>(-1);
    return credentials;
}

}  // namespace

uid_t PeerUser(int fd) { return PeerCredentials(fd).uid; }

InstanceLock AcquireSingleInstance(const std::string& id) {
    const int fd = NewSocket();
    if (fd < 0) return InstanceLock::Failed;
    const AbstractAddress a = AddressOf(id);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) == 0 &&
        listen(fd, 16) == 0) {
        lockSocket = fd;
        return InstanceLock::Own;
    }
    const int error = errno;
    close(fd);
    if (error != EADDRINUSE) return InstanceLock::Failed;
    // Bound by another process: whose? A holder that does not listen yet (it is between its
    // bind and its listen), or takes no more connections, is taken for this user's.
    const int probe = NewSocket();
    if (probe < 0) return InstanceLock::Running;
    const bool reached =
        connect(probe, reinterpret_cast<const sockaddr*>(&a.address), a.length) == 0;
    const uid_t holder = reached ? PeerUser(probe) : getuid();
    close(probe);
    return holder == getuid() ? InstanceLock::Running : InstanceLock::Squatted;
}

int InstanceSocket() { return lockSocket; }

void ReleaseSingleInstance() {
    if (lockSocket >= 0) close(lockSocket);
    lockSocket = -1;
}

InstanceConnection ConnectToInstance(const std::string& id) {
    InstanceConnection connection;
    const int fd = NewSocket();
    if (fd < 0) return connection;
    const AbstractAddress a = AddressOf(id);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) != 0) {
        close(fd);
        return connection;
    }
    const ucred holder = PeerCredentials(fd);
    if (holder.uid != getuid()) {
        close(fd);
        return connection;
    }
    connection.fd = fd;
    connection.pid = holder.pid;
    return connection;
}

}  // namespace platform
