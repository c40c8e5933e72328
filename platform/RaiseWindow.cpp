#include "platform/RaiseWindow.h"

#include <QGuiApplication>
#include <QWidget>

#include "platform/X11Window.h"

namespace platform {

void RaiseWindow(QWidget& window, const std::string& token) {
    // Qt's Wayland plugin hands this variable's token to the compositor with the next
    // activation, and clears it.
    if (!token.empty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    // Qt would ask for the activation at the time of the last event it saw, which a window
    // manager that prevents focus stealing refuses once the user has clicked elsewhere.
    if (!x11::ActivateForLaunch(window.windowHandle(), token)) window.activateWindow();
}

}  // namespace platform
