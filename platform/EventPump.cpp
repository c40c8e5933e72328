#include "platform/EventPump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

namespace platform {

void PumpWindowEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Qt's Wayland client sends its requests when the event loop wakes or is about to block; a
    // pump that neither blocks nor wakes again until the next pass would keep a pass's picture
    // back until then, so that two pictures reach the compositor together.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        emit dispatcher->awake();
}

}  // namespace platform
