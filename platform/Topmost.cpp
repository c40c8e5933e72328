#include "platform/Topmost.h"

#include <QWidget>
#include <QWindow>

#include "platform/X11Window.h"

namespace platform {

void SetWindowTopmost(QWidget* window, bool on) {
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // setWindowFlags() on a shown window destroys and re-creates it (it flickers and loses its
    // place); changing the flags of the existing native window only toggles its stacking state.
    if (QWindow* native = window->windowHandle()) {
        native->setFlags(flags);
        x11::MarkWindowType(native);
    }
    window->overrideWindowFlags(flags);
}

}  // namespace platform
