// Starts a program and reports how long it took until its window titled "Velkor's Ruravove" was
// mapped on the X display, then its peak resident memory after a second at rest.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

double NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool IsOurs(Display* display, Window window) {
    char* name = nullptr;
    // XFetchName leaves the name null for an untitled window, so strcmp runs only on a real
    // string.
    const bool ours =
        XFetchName(display, window, &name) && name && std::strcmp(name, "Velkor's Ruravove") == 0;
    if (name) XFree(name);
    return ours;
}

std::string PeakResident(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // VmHWM is the kernel's high-water mark of resident memory; cutting the six-character label
    // keeps the padding and the unit.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return line.substr(6);
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s program [arguments]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    // The server must have taken the selection before the child starts, or an early window could
    // go unseen.
    XSync(display, False);

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[1], argv + 1);
        // Reached only when execv fails; _exit skips the exit handlers copied from the parent.
        _exit(127);
    }
    double shown = -1;
    while (shown < 0) {
        XEvent event;
        XNextEvent(display, &event);
        // Events selected on the window itself still come after a window manager moves it into a
        // frame, where the root no longer reports its mapping.
        if (event.type == CreateNotify)
            XSelectInput(display, event.xcreatewindow.window, StructureNotifyMask);
        else if (event.type == MapNotify && IsOurs(display, event.xmap.window))
            shown = NowMs() - start;
    }
    sleep(1);
    // The memory is read before the kill, since an exited process has no VmHWM line.
    std::printf("%.1f ms %s\n", shown, PeakResident(pid).c_str());
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
