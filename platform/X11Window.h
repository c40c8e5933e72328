#pragma once

#include <string_view>

class QWindow;

// Window manager hints that Qt does not give. Both do nothing unless the program talks to an
// X server.
namespace platform::x11 {

// The window type that gets a small fixed window a title bar with a close button (and Alt+F4)
// but no minimise button from the window manager of that name (its _NET_WM_NAME): a toolbar
// under openbox, which gives a utility window a minimise button; a utility window elsewhere,
// since GNOME's mutter and KDE's KWin give a toolbar no title bar or no close at all.
const char* WindowTypeFor(std::string_view windowManager);

// Sets the window's type for the running window manager. Window managers read it when they map
// the window, and Qt writes "utility" again whenever the window's flags change; call this before
// the first mapping and after each change of flags.
void MarkWindowType(QWindow* window);

// Keeps the window out of taskbars and pagers. Call between the native window's creation and
// its mapping: the window manager reads the state when it maps the window, and Qt keeps what it
// finds there.
void SkipTaskbar(QWindow* window);

}  // namespace platform::x11
