#include "ui/PushCheck.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "ui/Bevel.h"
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
        MouseDown(mouse::Button(event->button()), mouse::Shift(event->modifiers()), mouse::X(event),
                  mouse::Y(event));
}

void PushCheck::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    if (MouseUp)
        MouseUp(mouse::Button(event->button()), mouse::Shift(event->modifiers()), mouse::X(event),
                mouse::Y(event));
}

void PushCheck::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.color(QPalette::Button));
    const bool pressed = isChecked() || isDown();
    const QColor light = colors.color(QPalette::Light), midlight = colors.color(QPalette::Midlight);
    const QColor dark = colors.color(QPalette::Dark), shadow = colors.color(QPalette::Shadow);
    const Bevel bevel =
        pressed ? Bevel{shadow, dark, midlight, light} : Bevel{light, midlight, dark, shadow};
    bevel.Draw(painter, rect());
    painter.setFont(font());
    painter.setPen(
        colors.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // A pressed button's caption sinks with it.
    painter.drawText(rect().translated(pressed ? 1 : 0, pressed ? 1 : 0), Qt::AlignCenter, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}
