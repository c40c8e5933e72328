#include "platform/XcbConnection.h"

#include <QGuiApplication>

namespace platform::x11 {

namespace {

bool asked = false;
xcb_connection_t* connection = nullptr;

}  // namespace

xcb_connection_t* Connection() {
    // Asked once per application: finding the native interface takes a cast through the
    // platform plug-in, and the swing loop asks every pass.
    if (!asked) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        connection = x11 ? x11->connection() : nullptr;
        asked = true;
        qAddPostRoutine([] { asked = false; });
    }
    return connection;
}

}  // namespace platform::x11
