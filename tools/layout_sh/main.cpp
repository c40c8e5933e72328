// Writes the window's layout as shell variables into the file given. For each control on the
// face: <name>_X, <name>_Y, <name>_WIDTH, <name>_HEIGHT and the middle, <name>_MIDDLE_X and
// <name>_MIDDLE_Y, where a click lands on it; CLIENT_WIDTH, CLIENT_HEIGHT; and START_TOP, the
// weight's top at start-up.
#include <cstdio>

#include "pendulum/PendulumState.h"
#include "ui/Layout.h"

namespace {

struct Control {
    const char* name;
    layout::Rect place;
};

constexpr Control kOnFace[] = {
    {"PicMet", layout::PicMet},     {"Combo1", layout::Combo1},
    {"Check2", layout::Check2},     {"PicSlider", layout::PicSlider},
    {"Picture5", layout::Picture5}, {"picBPM", layout::picBPM},
    {"Image1", layout::Image1},     {"Image2", layout::Image2},
    {"Label2", layout::Label2},     {"Label1", layout::Label1},
    {"Label3", layout::Label3},     {"Check1", layout::Check1},
    {"Tap", layout::Tap},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: layout_sh <output file>\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out,
                 "# Written by the build from ui/Layout.h and the pendulum: the window's layout in "
                 "pixels.\n");
    std::fprintf(out, "CLIENT_WIDTH=%d\nCLIENT_HEIGHT=%d\n", layout::kClientSize.width,
                 layout::kClientSize.height);
    for (const auto& [name, r] : kOnFace) {
        std::fprintf(out, "%s_X=%d\n%s_Y=%d\n%s_WIDTH=%d\n%s_HEIGHT=%d\n", name, r.x, name, r.y,
                     name, r.width, name, r.height);
        std::fprintf(out, "%s_MIDDLE_X=%d\n%s_MIDDLE_Y=%d\n", name, r.x + r.width / 2, name,
                     r.y + r.height / 2);
    }
    std::fprintf(out, "START_TOP=%d\n", static_cast<int>(pendulum::kStartTop));
    return std::fclose(out) == 0 ? 0 : 1;
}
