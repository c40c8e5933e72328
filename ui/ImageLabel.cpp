/*
 * Paints the label's pixmap from the top-left corner, ignoring the label's alignment.
 */
#include "ui/ImageLabel.h"

#include <QPainter>

void ImageLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawPixmap(QRect(QPoint(0, 0), pixmap().size()), pixmap());
}
