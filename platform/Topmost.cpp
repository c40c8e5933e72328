#include "platform/Topmost.h"

#include <QWidget>
#include <QWindow>

namespace platform {

void SetWindowTopmost(QWidget* window, bool on) {
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    // setWindowFlags() on a shown window destroys and re-creates it (it flickers and loses its
    // place); changing the flags of the existing native window only toggles its stacking state.
    if (QWindow* native = window->windowHandle()) native->setFlags(flags);
    window->overrideWindowFlags(flags);
}

}  // namespace platform
