#include "platform/ToolWindow.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "platform/X11Window.h"

namespace platform {

namespace {

class KeepDecoration : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        constexpr Qt::WindowStates kImposed =
            Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        auto* window = static_cast<QWidget*>(watched);
        // Sent after Qt has created the native window for good and before it maps it: Qt
        // re-creates a window whose stacking changed before its first showing.
        if (event->type() == QEvent::Show && !event->spontaneous() && window->windowHandle()) {
            x11::MarkWindowType(window->windowHandle());
            x11::SkipTaskbar(window->windowHandle());
            x11::MarkLaunch(window->windowHandle());
            // Window managers give no focus to a new toolbar, utility window or a window kept out
            // of the taskbar; asked to activate it, they do. Qt sends the request once it is
            // mapped.
            window->activateWindow();
        }
        // Without a taskbar button a minimised window could not be brought back.
        if (event->type() == QEvent::WindowStateChange && (window->windowState() & kImposed))
            window->setWindowState(window->windowState() & ~kImposed);
        return false;
    }
};

}  // namespace

void MakeToolWindow(QWidget* window) {
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    // setWindowFlags() adds a window menu to a close button; window managers draw it as a button.
    window->overrideWindowFlags(window->windowFlags() & ~Qt::WindowSystemMenuHint);
    window->installEventFilter(new KeepDecoration(window));
}

}  // namespace platform
