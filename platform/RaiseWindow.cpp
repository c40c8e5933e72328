#include "platform/RaiseWindow.h"

#include <QGuiApplication>
#include <QWidget>

namespace platform {

void RaiseWindow(QWidget& window, const std::string& token) {
    // Qt's Wayland plugin hands this variable's token to the compositor with the next
    // activation, and clears it.
    if (!token.empty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace platform
