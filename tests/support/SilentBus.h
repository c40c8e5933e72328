#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

// A stand-in for a hung session bus: a unix socket that takes connections into its backlog
// and never says a word. An abstract name is given without its leading NUL.
class SilentBus {
  public:
    explicit SilentBus(const std::string& name, bool abstract = false) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, name.data(), name.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                                   name.size() + (abstract ? 0 : 1));
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        listening_ = bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                     listen(fd_, 16) == 0;
    }
    ~SilentBus() { close(fd_); }
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    bool Listening() const { return listening_; }

  private:
    int fd_ = -1;
    bool listening_ = false;
};
