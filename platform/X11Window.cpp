#include "platform/X11Window.h"

#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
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

xcb_window_t Root(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The window that a property of type WINDOW on `window` names; none where it has none.
xcb_window_t WindowProperty(xcb_connection_t* connection, xcb_window_t window, const char* name) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, Atom(connection, name), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t named = XCB_WINDOW_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        named = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return named;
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
    const xcb_window_t check =
        WindowProperty(connection, Root(connection), "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_WINDOW_NONE) return {};
    return PropertyText(connection, check, Atom(connection, "_NET_WM_NAME"),
                        Atom(connection, "UTF8_STRING"));
}

void ChangeText(xcb_connection_t* connection, xcb_window_t window, const char* property,
                std::string_view text) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, property),
                        Atom(connection, "UTF8_STRING"), 8, static_cast<std::uint32_t>(text.size()),
                        text.data());
}

// Number of bytes of the UTF-8 character at the start of `text`; 0 where none starts there:
// a stray or missing continuation byte, an overlong form, a surrogate or beyond U+10FFFF.
std::size_t Utf8Length(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xc0) != 0x80) return 0;
    const unsigned char second = byte(1);
    if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0) ||
        (lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second >= 0x90))
        return 0;
    return length;
}

// Sends a startup message to every listener: to the root window, in pieces of 20 bytes that
// the message's own window, made for it alone, ties together, the last piece ending in a nul.
void Broadcast(xcb_connection_t* connection, const std::string& message) {
    const xcb_window_t root = Root(connection);
    const xcb_window_t sender = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t first = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
    const std::size_t size = message.size() + 1;  // with the nul
    for (std::size_t from = 0; from < size; from += 20) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = from == 0 ? first : more;
        std::memcpy(event.data.data8, message.c_str() + from,
                    std::min<std::size_t>(20, size - from));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_destroy_window(connection, sender);
}

std::string& KeptStartupId() {
    static std::string id;
    return id;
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

// Appending keeps states already on the window.
void SkipTaskbar(QWindow* window) {
    ChangeAtoms(window, XCB_PROP_MODE_APPEND, "_NET_WM_STATE",
                {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
}

bool UsableStartupId(std::string_view id) {
    if (id.empty() || id.size() > kLongestStartupId) return false;
    for (std::size_t at = 0; at < id.size();) {
        const auto byte = static_cast<unsigned char>(id[at]);
        if (byte < 0x20 || byte == 0x7f) return false;
        const std::size_t length = Utf8Length(id.substr(at));
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::optional<std::uint32_t> StartupTime(std::string_view id) {
    constexpr std::string_view kMark = "_TIME";
    const std::size_t mark = id.rfind(kMark);
    if (mark == std::string_view::npos) return std::nullopt;
    const std::string_view digits = id.substr(mark + kMark.size());
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    std::uint64_t time = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') return std::nullopt;
        time = time * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    // 0 is X11's "current time", which stands for no moment at all.
    if (time == 0 || time > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(time);
}

std::string RemoveMessage(std::string_view id) {
    std::string message = "remove: ID=";
    for (const char c : id) {
        if (c == ' ' || c == '"' || c == '\\') message += '\\';
        message += c;
    }
    return message;
}

void KeepLaunchersStartupId() {
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    KeptStartupId() = id ? id : "";
}

void MarkLaunch(QWindow* window) {
    xcb_connection_t* connection = Connection();
    std::string& id = KeptStartupId();
    if (connection && UsableStartupId(id)) {
        ChangeText(connection, static_cast<xcb_window_t>(window->winId()), "_NET_STARTUP_ID", id);
        xcb_flush(connection);
    }
    id.clear();
}

bool ActivateForLaunch(QWindow* window, std::string_view id) {
    xcb_connection_t* connection = Connection();
    if (!connection || !UsableStartupId(id)) return false;
    const auto xid = static_cast<xcb_window_t>(window->winId());
    ChangeText(connection, xid, "_NET_STARTUP_ID", id);
    const std::optional<std::uint32_t> time = StartupTime(id);
    if (time) {
        // The launch is the user's latest doing with the window. Window managers read that
        // where Qt keeps it: on a window of its own where the manager supports one.
        const xcb_window_t userTimeWindow =
            WindowProperty(connection, xid, "_NET_WM_USER_TIME_WINDOW");
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                            userTimeWindow != XCB_WINDOW_NONE ? userTimeWindow : xid,
                            Atom(connection, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1,
                            &*time);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xid;
        event.type = Atom(connection, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 1;  // asked by an application
        event.data.data32[1] = *time;
        xcb_send_event(connection, 0, Root(connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    }
    // After the activation: a window manager that activates for a launch looks its time up
    // while the sequence is still there.
    Broadcast(connection, RemoveMessage(id));
    xcb_flush(connection);
    return time.has_value();
}

void EndOwnLaunch() {
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    if (!id || !UsableStartupId(id) || !std::getenv("DISPLAY")) return;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection)) {
        Broadcast(connection, RemoveMessage(id));
        // A server may drop the requests of a client that hangs up before it has read them:
        // the answer to one more says that it has read them all.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_disconnect(connection);
}

}  // namespace platform::x11
