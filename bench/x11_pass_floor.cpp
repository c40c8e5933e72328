// The least a swing at the screen's pace can cost on X11, as a yardstick: a bare window, and at
// each refresh one sleep, one look for events, and the rod's bands put from memory shared with
// the server as the program puts them, a reply asked for every third pass. Prints its CPU (user
// + system, % of one core) over the run.
//
//   x11_pass_floor SECONDS [PUTS]     PUTS bands of 16 rows a pass (default 20); run it through
//   bench/x11_pass_floor.sh, which gives it a private X server
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "floor_pace.h"

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    constexpr std::size_t kSlot = 64 * 1024, kSlots = 6, kBand = 12 * 16 * 4;
    // No more bands than a slot holds, however many were asked for.
    const int puts = std::clamp(argc > 2 ? std::atoi(argv[2]) : 20, 0, int{kSlot / kBand});
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const std::uint32_t values[] = {screen->white_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 360, 560, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      values);
    xcb_map_window(c, window);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    const int fd = memfd_create("floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, kSlot * kSlots) != 0) return 1;
    void* mapped = mmap(nullptr, kSlot * kSlots, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) return 1;
    auto* memory = static_cast<std::uint8_t*>(mapped);
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    xcb_shm_attach_fd(c, segment, fd, 0);
    xcb_flush(c);

    FloorPace pace(seconds);
    xcb_get_input_focus_cookie_t asked{};
    bool waiting = false;
    for (int pass; (pass = pace.NextPass()) >= 0;) {
        pollfd events{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&events, 1, 0);
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) std::free(event);
        std::uint8_t* slot = memory + (pass % kSlots) * kSlot;
        for (int band = 0; band < puts; ++band) {
            const std::size_t offset = static_cast<std::size_t>(band) * kBand;
            std::memset(slot + offset, (pass + band) & 0xFF, kBand);
            xcb_shm_put_image(c, window, gc, 12, 16, 0, 0, 12, 16,
                              static_cast<std::int16_t>(170 + (pass % 7) - 3),
                              static_cast<std::int16_t>(40 + band * 16), 24,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment,
                              static_cast<std::uint32_t>((pass % kSlots) * kSlot + offset));
        }
        if (pass % 3 == 0) {
            if (waiting) std::free(xcb_get_input_focus_reply(c, asked, nullptr));
            asked = xcb_get_input_focus(c);
            waiting = true;
        }
        xcb_flush(c);
    }
    pace.Report();
    xcb_disconnect(c);
    return 0;
}
