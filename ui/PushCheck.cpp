#include "ui/PushCheck.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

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

namespace {

// Two one-pixel rings, lit from the top left: `outer` then `inner` give the top and left edges'
// colours, then the bottom and right edges'. Filled rectangles, so they scale with the window.
void Bevel(QPainter& painter, QRect area, QColor topLeftOuter, QColor topLeftInner,
           QColor bottomRightInner, QColor bottomRightOuter) {
    const auto ring = [&](QRect r, QColor topLeft, QColor bottomRight) {
        painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
        painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
        painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
    };
    ring(area, topLeftOuter, bottomRightOuter);
    ring(area.adjusted(1, 1, -1, -1), topLeftInner, bottomRightInner);
}

}  // namespace

void PushCheck::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.color(QPalette::Button));
    const bool pressed = isChecked() || isDown();
    if (pressed)
        Bevel(painter, rect(), colors.color(QPalette::Shadow), colors.color(QPalette::Dark),
              colors.color(QPalette::Midlight), colors.color(QPalette::Light));
    else
        Bevel(painter, rect(), colors.color(QPalette::Light), colors.color(QPalette::Midlight),
              colors.color(QPalette::Dark), colors.color(QPalette::Shadow));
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
