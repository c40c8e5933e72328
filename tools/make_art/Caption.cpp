#include "Caption.h"

#include "Text.h"

#include <QPainter>

namespace {

const QString kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

void PaintCaption(QImage& face) {
    // The letters fill 66 x 8 pixels; the shadow, one pixel down and right, makes up the rest.
    const QPainterPath letters = FitInto(TextPath(kFont, 11, "Beats/min"), QRectF(120, 403, 66, 8));
    QPainter painter(&face);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRect(120, 403, 67, 9));
    painter.fillPath(letters.translated(1, 1), QColor(88, 53, 50));
    painter.strokePath(letters, QPen(QColor(150, 150, 150), 0.8));
    painter.fillPath(letters, Qt::white);
}
