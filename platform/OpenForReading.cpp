/*
 * Tests a path by really opening it, then asks fstat about that same descriptor.
 */
#include "platform/OpenForReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool OpensForReading(const std::string& path) {
    // O_NONBLOCK keeps a FIFO without a writer from holding up the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    const bool isFile = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    ::close(fd);
    return isFile;
}

}  // namespace platform
