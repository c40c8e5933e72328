/* A weston module that gives the compositor a pointer the test steers: weston's headless
 * backend has no input devices. It reads lines from the pipe named by $RURAVOVE_POINTER_PIPE:
 *   move SX SY    moves the pointer to (SX, SY) of the topmost window's surface;
 *   screen X Y    moves it to (X, Y) of the screen;
 *   press         presses the left button;
 *   release       releases it;
 *   where         does nothing.
 * Each command done is answered by a line in the file $RURAVOVE_POINTER_ANSWERS, written at
 * once: the command and the window's place on the screen, "window at X,Y", or "no window".
 * Load it with weston --modules=<path>. */
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <libweston/libweston.h>
#include <libweston/version.h>
#if WESTON_VERSION_MAJOR >= 11
#include <libweston/desktop.h>
#else
#include <libweston-desktop/libweston-desktop.h>
#endif

/* Exported by libweston for its backends; their header is not installed. From weston 12 on,
 * places are weston_coord structures. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec,
                      const char* seat_name);
int weston_seat_init_pointer(struct weston_seat* seat);
#if WESTON_VERSION_MAJOR >= 12
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time,
                            struct weston_coord_global pos);
#else
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
#endif
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);

struct pointer {
    struct weston_compositor* compositor;
    int answers;
    struct weston_seat seat;
    char line[256];
    size_t length;
};

/* The topmost mapped window with a title: tooltips and menus have none. */
static struct weston_view* topmost_window(struct weston_compositor* compositor) {
    struct weston_view* view;
    const char* title;

    wl_list_for_each(view, &compositor->view_list, link) {
        if (!weston_view_is_mapped(view) || !weston_surface_is_desktop_surface(view->surface))
            continue;
        title = weston_desktop_surface_get_title(weston_surface_get_desktop_surface(view->surface));
        if (title && *title) return view;
    }
    return NULL;
}

static void button(struct pointer* pointer, enum wl_pointer_button_state state) {
    struct timespec now;

    weston_compositor_get_time(&now);
    notify_button(&pointer->seat, &now, BTN_LEFT, state);
    notify_pointer_frame(&pointer->seat);
}

static void move(struct pointer* pointer, float x, float y) {
    struct timespec now;

    weston_compositor_get_time(&now);
#if WESTON_VERSION_MAJOR >= 12
    struct weston_coord_global pos = {.c = {.x = x, .y = y}};
    notify_motion_absolute(&pointer->seat, &now, pos);
#else
    notify_motion_absolute(&pointer->seat, &now, x, y);
#endif
    notify_pointer_frame(&pointer->seat);
}

/* The screen's point at (SX, SY) of the view's surface. */
static void to_screen(struct weston_view* view, float sx, float sy, float* x, float* y) {
#if WESTON_VERSION_MAJOR >= 12
    struct weston_coord_global pos =
        weston_coord_surface_to_global(view, weston_coord_surface(sx, sy, view->surface));
    *x = (float)pos.c.x;
    *y = (float)pos.c.y;
#else
    weston_view_to_global_float(view, sx, sy, x, y);
#endif
}

/* The view's place on the screen. */
static void place(struct weston_view* view, float* x, float* y) {
#if WESTON_VERSION_MAJOR >= 12
    struct weston_coord_global pos = weston_view_get_pos_offset_global(view);
    *x = (float)pos.c.x;
    *y = (float)pos.c.y;
#else
    *x = view->geometry.x;
    *y = view->geometry.y;
#endif
}

static void run(struct pointer* pointer, const char* command) {
    struct weston_view* view = topmost_window(pointer->compositor);
    float sx, sy, x, y;

    if (strcmp(command, "where") == 0) {
    } else if (strcmp(command, "press") == 0) {
        button(pointer, WL_POINTER_BUTTON_STATE_PRESSED);
    } else if (strcmp(command, "release") == 0) {
        button(pointer, WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (sscanf(command, "move %f %f", &sx, &sy) == 2 && view) {
        to_screen(view, sx, sy, &x, &y);
        move(pointer, x, y);
    } else if (sscanf(command, "screen %f %f", &x, &y) == 2) {
        move(pointer, x, y);
    } else {
        dprintf(pointer->answers, "%s: cannot run\n", command);
        return;
    }
    if (view) {
        place(view, &x, &y);
        dprintf(pointer->answers, "%s: window at %.0f,%.0f\n", command, x, y);
    } else
        dprintf(pointer->answers, "%s: no window\n", command);
}

static int readable(int fd, uint32_t mask, void* data) {
    (void)mask;
    struct pointer* pointer = data;
    char c;

    while (read(fd, &c, 1) == 1) {
        if (c != '\n') {
            if (pointer->length < sizeof pointer->line - 1) pointer->line[pointer->length++] = c;
            continue;
        }
        pointer->line[pointer->length] = '\0';
        pointer->length = 0;
        run(pointer, pointer->line);
    }
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    const char* path = getenv("RURAVOVE_POINTER_PIPE");
    const char* answers = getenv("RURAVOVE_POINTER_ANSWERS");
    struct pointer* pointer;
    int fd;

    (void)argc;
    (void)argv;
    if (!path || !answers) return -1;
    /* Opened for writing too, so the pipe never reads as ended between two writers. */
    fd = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    pointer = calloc(1, sizeof *pointer);
    if (!pointer) return -1;
    pointer->compositor = compositor;
    pointer->answers = open(answers, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (pointer->answers < 0) return -1;
    weston_seat_init(&pointer->seat, compositor, "ruravove-test");
    weston_seat_init_pointer(&pointer->seat);
    wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), fd, WL_EVENT_READABLE,
                         readable, pointer);
    return 0;
}
