/*
 * Tries Qt's system move on Wayland platforms only; a widget without a native window gives false.
 */
#include "platform/SystemMove.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

bool MoveByCompositor(QWidget* window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
    return window->windowHandle() && window->windowHandle()->startSystemMove();
}

}  // namespace platform
