/* The launcher's side of X11 startup notification, for the tests.
 *   startup_info now     prints the X server's time now, as a launcher puts it in a startup id
 *   startup_info watch   prints "ready", then every startup message sent to the root window,
 *                        one a line, as it is complete, until it is ended
 *   startup_info send M  sends the startup message M to the root window, as a launcher does
 *                        ("new: ID=... NAME=..." when it starts a program)
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xcb/xcb.h>

static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
    xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return a;
}

/* The server stamps a property change with its time: change one on a window of our own. */
static int now(xcb_connection_t* c, xcb_screen_t* screen) {
    xcb_window_t w = xcb_generate_id(c);
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 3,
                        "now");
    xcb_flush(c);
    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(c))) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            printf("%u\n", ((xcb_property_notify_event_t*)event)->time);
            free(event);
            return 0;
        }
        free(event);
    }
    return 1;
}

/* Pieces of messages still coming, by the window that sends them. */
struct partial {
    xcb_window_t sender;
    char text[8192];
    size_t length;
};

static int watch(xcb_connection_t* c, xcb_screen_t* screen) {
    const xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN"),
                     more = atom(c, "_NET_STARTUP_INFO");
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
    printf("ready\n");
    fflush(stdout);
    static struct partial partials[16];
    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(c))) {
        xcb_client_message_event_t* m = (xcb_client_message_event_t*)event;
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && m->format == 8 &&
            (m->type == begin || m->type == more)) {
            struct partial* p = NULL;
            for (size_t i = 0; i < 16 && !p; ++i)
                if (partials[i].sender == m->window) p = &partials[i];
            if (m->type == begin || !p) {
                if (!p)
                    for (size_t i = 0; i < 16 && !p; ++i)
                        if (partials[i].sender == XCB_WINDOW_NONE) p = &partials[i];
                if (!p) p = &partials[0];
                p->sender = m->window;
                p->length = 0;
            }
            const uint8_t* piece = m->data.data8;
            const uint8_t* end = memchr(piece, 0, 20);
            size_t n = end ? (size_t)(end - piece) : 20;
            if (p->length + n < sizeof p->text) {
                memcpy(p->text + p->length, piece, n);
                p->length += n;
            }
            if (end) {
                printf("%.*s\n", (int)p->length, p->text);
                fflush(stdout);
                p->sender = XCB_WINDOW_NONE;
            }
        }
        free(event);
    }
    return 1;
}

/* In pieces of 20 bytes that a window of the message's own ties together, the last ending in a
 * nul. */
static int send_message(xcb_connection_t* c, xcb_screen_t* screen, const char* message) {
    const xcb_atom_t begin = atom(c, "_NET_STARTUP_INFO_BEGIN"),
                     more = atom(c, "_NET_STARTUP_INFO");
    xcb_window_t sender = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, sender, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, NULL);
    const size_t size = strlen(message) + 1;
    for (size_t from = 0; from < size; from += 20) {
        xcb_client_message_event_t event;
        memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = from == 0 ? begin : more;
        memcpy(event.data.data8, message + from, size - from < 20 ? size - from : 20);
        xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE, (const char*)&event);
    }
    xcb_destroy_window(c, sender);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));
    return 0;
}

int main(int argc, char** argv) {
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c) || argc < 2) {
        fprintf(stderr, "usage: startup_info now|watch|send MESSAGE, with DISPLAY set\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!strcmp(argv[1], "now")) return now(c, screen);
    if (!strcmp(argv[1], "watch")) return watch(c, screen);
    if (!strcmp(argv[1], "send") && argc == 3) return send_message(c, screen, argv[2]);
    fprintf(stderr, "usage: startup_info now|watch|send MESSAGE\n");
    return 2;
}
