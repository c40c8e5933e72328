// Watches a strip of a window for SECONDS and prints the longest time its pixels stood still:
// polled every millisecond, so a swinging face that stops for a moment shows how long.
// Usage: face_still WINDOW X Y WIDTH HEIGHT SECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

double NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: face_still WINDOW X Y WIDTH HEIGHT SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    const auto width = static_cast<unsigned>(std::atoi(argv[4]));
    const auto height = static_cast<unsigned>(std::atoi(argv[5]));
    const double end = NowMs() + std::atof(argv[6]) * 1e3;
    std::vector<char> last;
    double changed = NowMs(), longest = 0;
    while (NowMs() < end) {
        XImage* image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
        if (!image) return 1;
        const std::size_t bytes =
            static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(height);
        const double now = NowMs();
        if (last.size() != bytes || std::memcmp(last.data(), image->data, bytes) != 0) {
            longest = std::max(longest, now - changed);
            changed = now;
            last.assign(image->data, image->data + bytes);
        }
        XDestroyImage(image);
        timespec pause{0, 1'000'000};
        nanosleep(&pause, nullptr);
    }
    longest = std::max(longest, NowMs() - changed);
    std::printf("%.0f\n", longest);
    return 0;
}
