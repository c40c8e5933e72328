#pragma once

class QWindow;

// Window manager hints that Qt does not give. Both do nothing unless the program talks to an
// X server.
namespace platform::x11 {

// Marks the window a toolbar: window managers give it no minimise and no maximise button and
// refuse to minimise it, so a window without a taskbar button cannot get lost. Qt writes
// "utility" again whenever the window's flags change; call this after each change.
void MarkToolbar(QWindow* window);

// Keeps the window out of taskbars and pagers. Call between the native window's creation and
// its mapping: the window manager reads the state when it maps the window, and Qt keeps what it
// finds there.
void SkipTaskbar(QWindow* window);

}  // namespace platform::x11
