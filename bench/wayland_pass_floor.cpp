// The least a swing at the screen's pace can cost under a Wayland compositor, as a yardstick: a
// bare toplevel drawn from shared memory, and at each refresh one sleep, one look for events, and
// the rod's bands damaged in a buffer the compositor has let go of, committed with a frame
// callback as a toolkit commits. Prints its CPU (user + system, % of one core) over the run.
//
//   wayland_pass_floor SECONDS [BANDS [SCALE [FRAMES]]]     BANDS of 16 rows a pass (default
//   20), drawn at SCALE device pixels a pixel (default 1); FRAMES=0 asks for no frame callback,
//   which leaves the compositor one event less to send a pass; run it through
//   bench/wayland_pass_floor.sh, which gives it a private weston
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "floor_pace.h"

#include "xdg-shell-client-protocol.h"

namespace {

struct Globals {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto* g = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        g->compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        g->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        g->shell =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistry{Global, GlobalRemove};

void Ping(void*, xdg_wm_base* shell, std::uint32_t serial) { xdg_wm_base_pong(shell, serial); }
const xdg_wm_base_listener kShell{Ping};

void Configure(void* data, xdg_surface* surface, std::uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    *static_cast<bool*>(data) = true;
}
const xdg_surface_listener kSurface{Configure};

void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
void ToplevelClose(void*, xdg_toplevel*) {}
// Bound at version 1, the shell sends neither bounds nor capabilities.
const xdg_toplevel_listener kToplevel{ToplevelConfigure, ToplevelClose, nullptr, nullptr};

struct Buffer {
    wl_buffer* buffer = nullptr;
    std::uint8_t* pixels = nullptr;
    bool busy = false;
};
void Release(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
const wl_buffer_listener kBuffer{Release};

void FrameDone(void*, wl_callback* callback, std::uint32_t) { wl_callback_destroy(callback); }
const wl_callback_listener kFrame{FrameDone};

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    const int scale = std::clamp(argc > 3 ? std::atoi(argv[3]) : 1, 1, 4);
    // No more bands than the window's height holds below the first, however many were asked for.
    const int bands = std::clamp(argc > 2 ? std::atoi(argv[2]) : 20, 0, (560 - 40) / 16);
    const bool frames = argc > 4 ? std::atoi(argv[4]) != 0 : true;
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return 1;
    Globals g;
    wl_registry_add_listener(wl_display_get_registry(display), &kRegistry, &g);
    wl_display_roundtrip(display);
    if (g.compositor == nullptr || g.shm == nullptr || g.shell == nullptr) return 1;
    xdg_wm_base_add_listener(g.shell, &kShell, nullptr);

    const int width = 360 * scale, height = 560 * scale, stride = width * 4;
    const std::size_t size = static_cast<std::size_t>(stride) * height;
    constexpr int kBuffers = 3;
    const int fd = memfd_create("floor", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size * kBuffers)) != 0) return 1;
    void* mapped = mmap(nullptr, size * kBuffers, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped == MAP_FAILED) return 1;
    std::memset(mapped, 0xFF, size * kBuffers);
    wl_shm_pool* pool = wl_shm_create_pool(g.shm, fd, static_cast<std::int32_t>(size * kBuffers));
    Buffer buffers[kBuffers];
    for (int i = 0; i < kBuffers; ++i) {
        buffers[i].pixels = static_cast<std::uint8_t*>(mapped) + i * size;
        buffers[i].buffer =
            wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(i * size), width, height,
                                      stride, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(buffers[i].buffer, &kBuffer, &buffers[i]);
    }

    wl_surface* surface = wl_compositor_create_surface(g.compositor);
    xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(g.shell, surface);
    bool configured = false;
    xdg_surface_add_listener(shellSurface, &kSurface, &configured);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevel, nullptr);
    xdg_toplevel_set_title(toplevel, "floor");
    wl_surface_set_buffer_scale(surface, scale);
    wl_surface_commit(surface);
    while (!configured)
        if (wl_display_dispatch(display) < 0) return 1;
    wl_surface_attach(surface, buffers[0].buffer, 0, 0);
    buffers[0].busy = true;
    wl_surface_commit(surface);
    wl_display_flush(display);

    const int bandWidth = 12 * scale, bandHeight = 16 * scale;
    FloorPace pace(seconds);
    for (int pass; (pass = pace.NextPass()) >= 0;) {
        // The events that came meanwhile: releases and frame callbacks.
        while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
        pollfd events{wl_display_get_fd(display), POLLIN, 0};
        if (poll(&events, 1, 0) > 0)
            wl_display_read_events(display);
        else
            wl_display_cancel_read(display);
        wl_display_dispatch_pending(display);
        Buffer* free = nullptr;
        for (Buffer& b : buffers)
            if (!b.busy) free = &b;
        if (free == nullptr) continue;  // every buffer still held: this pass shows nothing
        const int x = (170 + (pass % 7) - 3) * scale;
        for (int band = 0; band < bands; ++band) {
            const int y = (40 + band * 16) * scale;
            for (int row = 0; row < bandHeight; ++row)
                std::memset(free->pixels + static_cast<std::size_t>(y + row) * stride + x * 4,
                            (pass + band) & 0xFF, static_cast<std::size_t>(bandWidth) * 4);
            wl_surface_damage_buffer(surface, x, y, bandWidth, bandHeight);
        }
        if (frames) wl_callback_add_listener(wl_surface_frame(surface), &kFrame, nullptr);
        wl_surface_attach(surface, free->buffer, 0, 0);
        free->busy = true;
        wl_surface_commit(surface);
        wl_display_flush(display);
    }
    pace.Report();
    wl_display_disconnect(display);
    return 0;
}
