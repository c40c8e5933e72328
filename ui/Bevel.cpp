/*
 * Draws a border two pixels wide as two nested rings, each made of four one-pixel fills.
 */
#include "ui/Bevel.h"

#include <QPainter>

namespace {

void Ring(QPainter& painter, QRect r, QColor topLeft, QColor bottomRight) {
    painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    // Drawn after the lit edges, so the top-right and bottom-left corners take the bottom-right
    // colour.
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}

}  // namespace

void Bevel::Draw(QPainter& painter, QRect area) const {
    Ring(painter, area, outerTopLeft, outerBottomRight);
    Ring(painter, area.adjusted(1, 1, -1, -1), innerTopLeft, innerBottomRight);
}
