#include "Icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

namespace {

const QColor kOutline(216, 144, 144);
const QColor kRod(128, 128, 128);
const QColor kWeight(0, 224, 224);
const QColor kBody(255, 96, 16);
const QColor kPlate(112, 112, 112);
const QColor kBrown(176, 84, 32);
const QColor kLine(224, 164, 168);

// The motif's places in pixels of one icon size. Rectangles are whole pixels.
struct Layout {
    int size;
    int topLeft, topRight;        // the trapezoid's top row (row 0)
    int bottomLeft, bottomRight;  // and its lowest row
    int bottomRow;
    int bodyTop;
    QRect rod, weight, plate, leftMark, rightMark;
    int lineRow;  // the light line; the base fills the rows below it
};

// 32: trapezoid from columns 12..19 in row 0 to 1..30 in row 27, rod, weight, body, plate,
// marks, line and base where the icon's description puts them.
const Layout kLarge{32,
                    12,
                    19,
                    1,
                    30,
                    27,
                    16,
                    QRect(15, 2, 2, 16),
                    QRect(13, 5, 6, 5),
                    QRect(14, 20, 4, 2),
                    QRect(7, 25, 3, 2),
                    QRect(23, 25, 3, 2),
                    28};
// 16: the same at half size; the top is a column wider each side to leave the weight room.
const Layout kSmall{16,
                    5,
                    10,
                    0,
                    15,
                    13,
                    8,
                    QRect(7, 1, 2, 8),
                    QRect(6, 3, 4, 2),
                    QRect(7, 10, 2, 1),
                    QRect(3, 12, 2, 1),
                    QRect(11, 12, 2, 1),
                    14};

// The trapezoid's left or right side at a row, in whole columns.
int Side(const Layout& l, int row, bool right) {
    const int top = right ? l.topRight : l.topLeft, bottom = right ? l.bottomRight : l.bottomLeft;
    return static_cast<int>(std::lround(top + double(bottom - top) * row / l.bottomRow));
}

void PaintParts(QPainter& p, const Layout& l) {
    p.fillRect(l.rod, kRod);
    p.fillRect(l.weight, kWeight);
    p.fillRect(l.plate, kPlate);
    p.fillRect(l.leftMark, kBrown);
    p.fillRect(l.rightMark, kBrown);
    p.fillRect(QRect(QPoint(l.bottomLeft, l.lineRow), QPoint(l.bottomRight, l.lineRow)), kLine);
    p.fillRect(QRect(QPoint(l.bottomLeft, l.lineRow + 1), QPoint(l.bottomRight, l.size - 1)),
               kBrown);
}

QImage PixelIcon(const Layout& l) {
    QImage icon(l.size, l.size, QImage::Format_RGB32);
    icon.fill(Qt::black);
    QPainter p(&icon);
    // The sides fall by less than a column a row, so one pixel a row keeps them unbroken.
    for (int row = 0; row <= l.bottomRow; ++row) {
        const int left = Side(l, row, false), right = Side(l, row, true);
        if (row >= l.bodyTop) p.fillRect(QRect(QPoint(left, row), QPoint(right, row)), kBody);
        if (row == 0) p.fillRect(QRect(QPoint(left, 0), QPoint(right, 0)), kOutline);
        p.fillRect(left, row, 1, 1, kOutline);
        p.fillRect(right, row, 1, 1, kOutline);
    }
    PaintParts(p, l);
    return icon;
}

QImage SmoothIcon(int size) {
    const Layout& l = kLarge;
    QImage icon(size, size, QImage::Format_RGB32);
    icon.fill(Qt::black);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(double(size) / l.size, double(size) / l.size);
    // The same trapezoid through the pixel centres of its sides; the body fills it down to the
    // foot of its last row.
    const double slope = double(l.bottomLeft - l.topLeft) / l.bottomRow;
    const double foot = l.bottomRow + 1;
    const QPolygonF outline{{l.topLeft + 0.5, 0.5},
                            {l.topRight + 0.5, 0.5},
                            {l.bottomRight + 0.5 - slope * 0.5, foot},
                            {l.bottomLeft + 0.5 + slope * 0.5, foot}};
    QPainterPath body;
    body.addPolygon(outline);
    QPainterPath lower;
    lower.addRect(QRectF(0, l.bodyTop, l.size, foot - l.bodyTop));
    p.fillPath(body.intersected(lower), kBody);
    p.setPen(QPen(kOutline, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPolyline(QPolygonF{outline[3], outline[0], outline[1], outline[2]});
    PaintParts(p, l);
    return icon;
}

}  // namespace

QImage PaintIcon(int size) {
    if (size == kSmall.size) return PixelIcon(kSmall);
    if (size == kLarge.size) return PixelIcon(kLarge);
    return SmoothIcon(size);
}
