/*
 * Writes window manager hints as lists of atoms on a window's native X11 window, over the
 * connection Qt already holds. Both public functions go through ChangeAtoms, which turns names
 * into atoms, changes the property and flushes. They differ in mode: the type is replaced, the
 * state appended to.
 */
#include "platform/X11Window.h"

#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/XcbConnection.h"

namespace platform::x11 {

namespace {

// Waits for the server's answer on each call. The 0 lets the server create an unknown atom; a
// failed request gives XCB_ATOM_NONE.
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
    // xcb buffers requests, so without this the change could sit unsent.
    xcb_flush(connection);
}

}  // namespace

void MarkToolbar(QWindow* window) {
    // Utility after it, for a window manager that knows no toolbars.
    ChangeAtoms(window, XCB_PROP_MODE_REPLACE, "_NET_WM_WINDOW_TYPE",
                {"_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_UTILITY"});
}

// Appending keeps states already on the window.
void SkipTaskbar(QWindow* window) {
    ChangeAtoms(window, XCB_PROP_MODE_APPEND, "_NET_WM_STATE",
                {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

}  // namespace platform::x11
