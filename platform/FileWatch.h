#pragma once

#include <string>

namespace platform {

// Tells when a file may have changed under its name (replaced, rewritten, removed) without
// looking at it again and again: the kernel's notes on its folder (inotify).
class FileWatch {
  public:
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Watches `path` in place of what was watched; false when it cannot, and then nothing is.
    bool Watch(const std::string& path);
    // Waits until the file watched may have changed (true), Wake() is called, or `ms` have
    // passed (false for both). Now and then a change of another file of its folder counts too.
    bool Wait(int ms);
    // Any thread: ends a Wait at once, or the next one.
    void Wake();

  private:
    int notes_ = -1;
    int wake_ = -1;
    int watch_ = -1;
    std::string folder_;
    std::string name_;
};

}  // namespace platform
