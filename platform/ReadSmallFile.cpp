/*
 * Opens the path once, checks and reads through that one descriptor up to a cap, and closes it on
 * every way out after a successful open.
 */
#include "platform/ReadSmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t mostBytes) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer, for ever if none comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> text;
    struct stat info {};
    // Asked of the descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // With mostBytes 4, a 10-byte file stops at 5 bytes, while a 4-byte one reaches end of
        // file.
        std::string read(mostBytes + 1, '\0');
        std::size_t got = 0;
        for (;;) {
            const ssize_t n = ::read(fd, read.data() + got, read.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // An empty file gives an empty string; a read error drops what was already read.
                if (n == 0) text = read.substr(0, got);
                break;
            }
            got += static_cast<std::size_t>(n);
            if (got == read.size()) {
                text = std::move(read);
                break;
            }
        }
    }
    ::close(fd);
    return text;
}

}  // namespace platform
