#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::string WhyNot(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// All of `text` to `fd`.
bool WriteAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string ReplaceFile(const std::string& path, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) return "cannot make its folder: " + error.message();
    // mkostemp creates the file exclusively (O_CREAT | O_EXCL), so a link or a FIFO of that
    // name is never opened, and with mode 0600.
    std::string fresh = path + ".XXXXXX";
    const int fd = ::mkostemp(fresh.data(), O_CLOEXEC);
    if (fd < 0) return WhyNot("cannot create a file beside it");
    std::string why;
    // No fsync: it would hold the window (START writes) for as long as the disk takes, and a
    // file cut short by a crash reads as broken, which gives the defaults.
    if (!WriteAll(fd, text)) why = WhyNot("cannot write");
    if (::close(fd) != 0 && why.empty()) why = WhyNot("cannot write");
    if (why.empty() && ::rename(fresh.c_str(), path.c_str()) != 0) why = WhyNot("cannot rename");
    if (!why.empty()) ::unlink(fresh.c_str());
    return why;
}

}  // namespace platform
