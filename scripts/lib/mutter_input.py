"""A pointer and keyboard for headless mutter, through its RemoteDesktop D-Bus interface.

Reads commands, one a line, from the FIFO named first and appends "done COMMAND" to the file
named second once mutter has each: "move X Y" (the pointer to that point of the screen), "by DX
DY" (both within the screen, whose edges stop the pointer), "press BUTTON", "release BUTTON"
(1 left, 2 middle, 3 right), "key KEYSYM down|up".
The session lasts as long as this process: mutter ends it when its caller leaves the bus.
"""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BUS_NAME = "org.gnome.Mutter.RemoteDesktop"
SESSION = BUS_NAME + ".Session"
BUTTONS = {"1": 0x110, "2": 0x112, "3": 0x111}  # evdev's BTN_LEFT, BTN_MIDDLE, BTN_RIGHT


def main():
    commands, answers = sys.argv[1], sys.argv[2]
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def call(path, interface, method, args=None, reply=None):
        return bus.call_sync(BUS_NAME, path, interface, method, args,
                             GLib.VariantType(reply) if reply else None,
                             Gio.DBusCallFlags.NONE, 5000, None)

    session = call("/org/gnome/Mutter/RemoteDesktop", BUS_NAME, "CreateSession",
                   reply="(o)").unpack()[0]
    call(session, SESSION, "Start")

    def relative(dx, dy):
        call(session, SESSION, "NotifyPointerMotionRelative", GLib.Variant("(dd)", (dx, dy)))

    # Absolute moves need a screen cast stream; relative ones do not. The screen's corner stops
    # the pointer, so from there on its place is known.
    relative(-1e6, -1e6)
    at = [0.0, 0.0]

    with open(answers, "a", buffering=1) as out:
        out.write("ready\n")
        with open(commands) as source:
            for line in source:
                word = line.split()
                if not word:
                    continue
                if word[0] in ("move", "by"):
                    x, y = float(word[1]), float(word[2])
                    if word[0] == "by":
                        x, y = at[0] + x, at[1] + y
                    relative(x - at[0], y - at[1])
                    at = [x, y]
                elif word[0] in ("press", "release"):
                    call(session, SESSION, "NotifyPointerButton",
                         GLib.Variant("(ib)", (BUTTONS[word[1]], word[0] == "press")))
                elif word[0] == "key":
                    call(session, SESSION, "NotifyKeyboardKeysym",
                         GLib.Variant("(ub)", (int(word[1], 0), word[2] == "down")))
                else:
                    out.write("unknown " + line)
                    continue
                out.write("done " + line)


main()
