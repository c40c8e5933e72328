#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

// A stand-in for a hung server, a session bus or the program's first copy: a listening unix
// socket that takes connections into its backlog and never says a word. An abstract name is
// given without its leading NUL.
class SilentSocket {
  public:
    explicit SilentSocket(const std::string& name, bool abstract = false) {
        address_.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(address_.sun_path + offset, name.data(), name.size());
        length_ = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size() +
                                         (abstract ? 0 : 1));
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        listening_ = bind(fd_, reinterpret_cast<const sockaddr*>(&address_), length_) == 0 &&
                     listen(fd_, 4) == 0;
    }
    ~SilentSocket() {
        for (const int fd : waiting_) close(fd);
        close(fd_);
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

    bool Listening() const { return listening_; }

    // Connects until the backlog takes no more, as starts beside a hung holder do; false when
    // it never fills.
    bool FillBacklog() {
        for (int i = 0; i < 64; ++i) {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (connect(fd, reinterpret_cast<const sockaddr*>(&address_), length_) != 0) {
                close(fd);
                return true;
            }
            waiting_.push_back(fd);
        }
        return false;
    }

  private:
    sockaddr_un address_{};
    socklen_t length_ = 0;
    int fd_ = -1;
    bool listening_ = false;
    std::vector<int> waiting_;
};
