#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QWindow;

// Window manager hints that Qt does not give, and the launcher's startup notification. Those
// given a window do nothing unless the program talks to an X server.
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

// Whether a launcher's startup id can go into a window property and a startup message: 1 to
// kLongestStartupId bytes of UTF-8 without control characters.
inline constexpr std::size_t kLongestStartupId = 1024;
bool UsableStartupId(std::string_view id);

// The X server time in a startup id that ends "_TIME" and the time in decimal: the moment of
// the user's click or key that asked for the launch. None in an id without one, with anything
// after it or with a time that is no X server time (0, or over 32 bits).
std::optional<std::uint32_t> StartupTime(std::string_view id);

// The message that ends the launch `id` ("remove: ID=..."), with the spaces, quotes and
// backslashes of the id escaped.
std::string RemoveMessage(std::string_view id);

// Keeps the launcher's startup id (DESKTOP_STARTUP_ID) for the first window. Call before the
// application object is made: Qt's xcb plugin takes the variable out of the environment.
void KeepLaunchersStartupId();

// Ties the first window to the launcher's startup sequence (its _NET_STARTUP_ID), so that the
// window manager places and focuses it as the launch asked. Call between the native window's
// creation and its mapping; Qt ends the sequence once the window is shown.
void MarkLaunch(QWindow* window);

// Brings the mapped `window` forward for a second start that the launch `id` started: ties the
// window to that launch, asks the window manager to activate it at the launch's time, which a
// window manager that prevents focus stealing honours when the user asked after their last
// click elsewhere, and ends the launch's startup sequence. False where it asked for no
// activation (not on X11, an unusable id or one without a time): then the caller asks.
bool ActivateForLaunch(QWindow* window, std::string_view id);

// Ends the launcher's startup sequence of this process (DESKTOP_STARTUP_ID) on the X server that
// DISPLAY names, for a start that shows no window and leaves the running copy's where it is:
// one that hands only options over, or finds the running copy not answering.
void EndOwnLaunch();

}  // namespace platform::x11
