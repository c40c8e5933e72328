"""What a program draws into its X window, pass by pass, as the X server sees it.

Usage: window_damage.py WINDOW SECONDS

For SECONDS, takes the window's damage (the X Damage extension) as a compositor does: at each
notice that the window changed, a moment later for the rest of the pass to arrive, all it
gathered. Prints one line per take: the pixels changed and the rectangles they lie in. This is
the program's own damage, before any compositing of the X server: where a window manager's
frame has another depth than the window (mutter 48's, 32 bits for its shadow), the server
composites the window into the frame and hands on only the bounding box.
"""
import ctypes
import select
import sys
import time

REPORT_NON_EMPTY = 3  # XDamageReportNonEmpty
NOTIFY = 0  # XDamageNotify, from the extension's first event


class Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort)]


def library(name):
    try:
        return ctypes.CDLL(name)
    except OSError as error:
        sys.exit(f"window_damage.py: {error}")


def main():
    window, seconds = int(sys.argv[1], 0), float(sys.argv[2])
    x11 = library("libX11.so.6")
    damage_ext = library("libXdamage.so.1")
    fixes = library("libXfixes.so.3")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    fixes.XFixesCreateRegion.restype = ctypes.c_ulong
    fixes.XFixesFetchRegion.restype = ctypes.POINTER(Rectangle)
    damage_ext.XDamageCreate.restype = ctypes.c_ulong

    display = ctypes.c_void_p(x11.XOpenDisplay(None))
    if not display:
        sys.exit("window_damage.py: cannot open the display")
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not damage_ext.XDamageQueryExtension(display, ctypes.byref(event_base),
                                            ctypes.byref(error_base)):
        sys.exit("window_damage.py: the X server has no Damage extension")
    major, minor = ctypes.c_int(), ctypes.c_int()
    fixes.XFixesQueryVersion(display, ctypes.byref(major), ctypes.byref(minor))
    damage = ctypes.c_ulong(damage_ext.XDamageCreate(display, ctypes.c_ulong(window),
                                                     REPORT_NON_EMPTY))
    parts = ctypes.c_ulong(fixes.XFixesCreateRegion(display, None, 0))
    x11.XSync(display, 0)
    # What the window held before counts as no pass.
    damage_ext.XDamageSubtract(display, damage, ctypes.c_ulong(0), parts)
    x11.XSync(display, 0)

    event = ctypes.create_string_buffer(192)  # an XEvent, whose first member is its type
    connection = x11.XConnectionNumber(display)
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if not x11.XPending(display):
            select.select([connection], [], [], max(0.0, end - time.monotonic()))
            continue
        x11.XNextEvent(display, event)
        if ctypes.c_int.from_buffer(event).value != event_base.value + NOTIFY:
            continue
        time.sleep(0.004)
        damage_ext.XDamageSubtract(display, damage, ctypes.c_ulong(0), parts)
        count = ctypes.c_int()
        rectangles = fixes.XFixesFetchRegion(display, parts, ctypes.byref(count))
        area = sum(rectangles[i].width * rectangles[i].height for i in range(count.value))
        if rectangles:
            x11.XFree(rectangles)
        print(area, count.value, flush=True)


main()
