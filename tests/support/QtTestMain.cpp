#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void WriteFile(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    if (write(fd, text.data(), text.size()) < 0) std::perror(path);
    close(fd);
}

// The program's single-instance lock is a name in the abstract socket namespace, which each
// network namespace has its own of: in one of the test's own, the copies a test starts meet
// only each other, never the user's running copy nor another test's. Without privileges a user
// namespace that maps the user to itself comes with it. Only a process of one thread may enter
// them, as this one is before Qt starts.
void EnterOwnNetwork() {
    if (unshare(CLONE_NEWNET) == 0) return;
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        std::perror("tests: no network namespace of their own");
        return;
    }
    WriteFile("/proc/self/setgroups", "deny");
    WriteFile("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1");
    WriteFile("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1");
}

}  // namespace

int main(int argc, char** argv) {
    EnterOwnNetwork();
    // Nor the user's session bus: a test that needs one starts its own.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ruravove-tests-have-no-bus", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Without a runtime folder Qt makes /tmp/runtime-$USER and leaves it there: the tests get
    // one of their own instead, removed when they end.
    std::string runtime;
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        runtime = (std::filesystem::temp_directory_path() / "ruravove-runtime-XXXXXX").string();
        if (::mkdtemp(runtime.data()))
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        else
            runtime.clear();
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        QApplication::setStyle("Fusion");
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    if (!runtime.empty()) std::filesystem::remove_all(runtime, ignored);
    return result;
}
