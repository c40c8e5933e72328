#include "ui/PushCheck.h"

#include <QMouseEvent>

#include "ui/MouseCodes.h"

PushCheck::PushCheck(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setCheckable(true);
}

void PushCheck::SetColors(QColor back, QColor fore) {
    QPalette colors = palette();
    colors.setColor(QPalette::Button, back);
    colors.setColor(QPalette::ButtonText, fore);
    colors.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(112, 112, 112));
    setPalette(colors);
}

void PushCheck::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (MouseDown)
        MouseDown(mouse::Button(event->button()), mouse::Shift(event->modifiers()),
                  mouse::X(event), mouse::Y(event));
}

void PushCheck::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    if (MouseUp)
        MouseUp(mouse::Button(event->button()), mouse::Shift(event->modifiers()), mouse::X(event),
                mouse::Y(event));
}
