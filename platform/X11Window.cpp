#include "platform/X11Window.h"

#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/XcbConnection.h"

namespace platform::x11 {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void ChangeAtoms(QWindow* window, std::uint8_t mode, const char* property,
                 std::initializer_list<const char*> values) {
    xcb_connection_t* connection = Connection();
    if (!connection) return;
    std::vector<xcb_atom_t> atoms;
    for (const char* value : values) atoms.push_back(Atom(connection, value));
    xcb_change_property(connection, mode, static_cast<xcb_window_t>(window->winId()),
                        Atom(connection, property), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
    xcb_flush(connection);
}

// The value of a property of `window` as text; empty where it has none.
std::string PropertyText(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                         xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 256), nullptr);
    std::string text;
    if (reply && reply->format == 8)
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

// The running window manager's name, as it gives it on its check window; empty without one.
std::string WindowManagerName(xcb_connection_t* connection) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"),
                         XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t check = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        check = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    if (check == XCB_WINDOW_NONE) return {};
    return PropertyText(connection, check, Atom(connection, "_NET_WM_NAME"),
                        Atom(connection, "UTF8_STRING"));
}

}  // namespace

const char* WindowTypeFor(std::string_view windowManager) {
    return windowManager == "Openbox" ? "_NET_WM_WINDOW_TYPE_TOOLBAR"
                                      : "_NET_WM_WINDOW_TYPE_UTILITY";
}

void MarkWindowType(QWindow* window) {
    xcb_connection_t* connection = Connection();
    if (!connection) return;
    ChangeAtoms(window, XCB_PROP_MODE_REPLACE, "_NET_WM_WINDOW_TYPE",
                {WindowTypeFor(WindowManagerName(connection))});
}

void SkipTaskbar(QWindow* window) {
    ChangeAtoms(window, XCB_PROP_MODE_APPEND, "_NET_WM_STATE",
                {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

}  // namespace platform::x11
