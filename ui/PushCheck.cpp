/*
 * Draws a checkable button from its palette, which SetColors fills, and passes presses and
 * releases on to the owner's callbacks.
 */
#include "ui/PushCheck.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/Bevel.h"

PushCheck::PushCheck(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setCheckable(true);
}

void PushCheck::SetColors(QColor back, QColor fore) {
    QPalette colors = palette();
    colors.setColor(QPalette::Button, back);
    colors.setColor(QPalette::ButtonText, fore);
    // setColor without a group writes every colour group, so the grey for a disabled caption must
    // be set afterwards.
    colors.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(112, 112, 112));
    setPalette(colors);
}

void PushCheck::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    mouse::Forward(MouseDown, event);
}

void PushCheck::mouseReleaseEvent(QMouseEvent* event) {
    // Qt toggles the tick in its own release handling. MouseUp comes after that, so a handler can
    // clear the tick with SetValue(false); in the other order the button would end up ticked.
    QPushButton::mouseReleaseEvent(event);
    mouse::Forward(MouseUp, event);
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
    // The focus mark: a dotted rectangle in the caption's colour, since the style's own tints the
    // background it lies on.
    if (hasFocus()) {
        painter.setPen(QPen(painter.pen().color(), 1, Qt::DotLine));
        // A one-pixel pen draws one pixel past the rectangle's width: on an 80-wide button it
        // covers 4 to 75, leaving 4 pixels free on both sides.
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}
