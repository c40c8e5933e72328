#pragma once

#include <QMouseEvent>
#include <functional>

#include "ui/MouseCodes.h"

namespace mouse {

// A control's mouse handler as the window's handlers take it: the button or buttons, the shift
// state and the position in the control's whole pixels.
using Handler = std::function<void(int button, int shift, int x, int y)>;

// Hands `event` to `handler`, if one is set. A move reports every button held, a press or a
// release the one button that went down or up.
inline void Forward(const Handler& handler, const QMouseEvent* event) {
    if (!handler) return;
    const int button =
        event->type() == QEvent::MouseMove ? Buttons(event->buttons()) : Button(event->button());
    handler(button, Shift(event->modifiers()), X(event), Y(event));
}

}  // namespace mouse
