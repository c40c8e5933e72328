/*
 * Watches a file through its folder, since a watch on the file itself would follow the inode and
 * miss a new file moved in under the name. Watch sets the folder and name; Wait sleeps in poll on
 * the inotify descriptor and an eventfd that Wake writes to, then drains both and compares the
 * names in the notes. Both descriptors are non-blocking, so the draining ends when nothing is
 * left.
 */
#include "platform/FileWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr std::uint32_t kChanges =
    IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;

}  // namespace

FileWatch::FileWatch()
    : notes_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
      wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

FileWatch::~FileWatch() {
    if (notes_ >= 0) close(notes_);
    if (wake_ >= 0) close(wake_);
}

bool FileWatch::Watch(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "/a/b" splits into "/a/" and "b"; keeping the slash leaves "/" for a file in the root.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (watch_ >= 0 && folder == folder_ && name == name_) return true;
    if (watch_ >= 0) inotify_rm_watch(notes_, watch_);
    watch_ = notes_ >= 0 && wake_ >= 0 ? inotify_add_watch(notes_, folder.c_str(), kChanges) : -1;
    folder_ = watch_ >= 0 ? folder : std::string();
    name_ = watch_ >= 0 ? std::move(name) : std::string();
    return watch_ >= 0;
}

bool FileWatch::Wait(int ms) {
    pollfd fds[2] = {{notes_, POLLIN, 0}, {wake_, POLLIN, 0}};
    if (poll(fds, 2, ms) <= 0) return false;
    std::uint64_t wakes = 0;
    // Reading sets the count back to zero, so several wakes end one Wait.
    if ((fds[1].revents & POLLIN) != 0 && read(wake_, &wakes, sizeof wakes) < 0) wakes = 0;
    bool changed = false;
    alignas(inotify_event) char notes[4096];
    for (ssize_t got; (got = read(notes_, notes, sizeof notes)) > 0;) {
        for (ssize_t at = 0; at < got;) {
            inotify_event event{};
            std::memcpy(&event, notes + at, sizeof event);
            const char* name = notes + at + sizeof event;
            // The folder's own notes (gone, moved, overflowing) count as a change too.
            changed = changed || event.len == 0 || name_ == name;
            // len covers the name with its NUL padding, so this lands on the next note's header.
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    return changed;
}

void FileWatch::Wake() {
    if (wake_ < 0) return;
    const std::uint64_t one = 1;
    if (write(wake_, &one, sizeof one) < 0) {
        // The count is full: a wake is waiting anyway.
    }
}

}  // namespace platform
