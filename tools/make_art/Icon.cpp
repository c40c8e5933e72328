#include "Icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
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

// The theme icon's inside above the body: the opening of the housing, dark but not black, so
// that the outline reads on a dark panel too.
const QColor kOpening(40, 26, 22);

// The motif of the 32-pixel icon on the grid of a theme icon: an edge at column or row `at` of
// the 32 grid falls on the nearest pixel edge of the icon's drawing area, which keeps a margin
// of a 24th of the size.
class Grid {
  public:
    explicit Grid(int size) : margin_(size / 24), area_(size - 2 * (size / 24)) {}
    int At(double at) const { return margin_ + static_cast<int>(std::lround(at * area_ / 32.0)); }
    // The width of a band between two edges, at least `least` pixels.
    int Width(double from, double to, int least = 1) const {
        return std::max(least, At(to) - At(from));
    }
    // A line one pixel wide in the 32 icon, as wide as this size allows.
    int Stroke() const { return std::max(1, static_cast<int>(std::lround(area_ / 32.0))); }

  private:
    int margin_;
    int area_;
};

// The trapezoid (top left, top right, bottom right, bottom left) with its top and its sides
// moved inwards by `inset` pixels; the bottom stays.
QPolygonF Inset(const QPolygonF& t, double inset) {
    const double height = t[3].y() - t[0].y();
    const double leftSlope = (t[3].x() - t[0].x()) / height;
    const double rightSlope = (t[2].x() - t[1].x()) / height;
    const double leftShift = inset * std::hypot(t[3].x() - t[0].x(), height) / height;
    const double rightShift = inset * std::hypot(t[2].x() - t[1].x(), height) / height;
    const double top = t[0].y() + inset;
    return QPolygonF{{t[0].x() + leftShift + inset * leftSlope, top},
                     {t[1].x() - rightShift + inset * rightSlope, top},
                     {t[2].x() - rightShift, t[2].y()},
                     {t[3].x() + leftShift, t[3].y()}};
}

// A band centred on the icon's middle, `width` pixels wide or one more, so that it leaves as
// many columns on its left as on its right.
QRect Centred(int size, int top, int width, int height) {
    width += (size - width) % 2;
    return QRect((size - width) / 2, top, width, height);
}

}  // namespace

QImage PaintIcon(int size) { return PixelIcon(size == kSmall.size ? kSmall : kLarge); }

QImage PaintThemeIcon(int size) {
    const Grid g(size);
    const int stroke = g.Stroke();
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setPen(Qt::NoPen);

    // The housing down to the light line. Its sides are the only slanted edges; from 48 pixels
    // up they are smoothed, below that they step a whole pixel at a time, since a smoothed line
    // one pixel wide only blurs. Every other edge lies on the pixel grid.
    const int lineTop = g.At(28);
    const QPolygonF outline{{double(g.At(12)), double(g.At(0))},
                            {double(g.At(20)), double(g.At(0))},
                            {double(g.At(31)), double(lineTop)},
                            {double(g.At(1)), double(lineTop)}};
    const QPolygonF inside = Inset(outline, stroke);
    p.setRenderHint(QPainter::Antialiasing, size >= 48);
    p.setBrush(kOutline);
    p.drawPolygon(outline);
    p.setBrush(kOpening);
    p.drawPolygon(inside);
    QPainterPath body, lower;
    body.addPolygon(inside);
    lower.addRect(QRectF(0, g.At(16), size, lineTop - g.At(16)));
    p.fillPath(body.intersected(lower), kBody);
    p.setRenderHint(QPainter::Antialiasing, false);

    // Large icons have room for the scale behind the rod.
    const int rodWidth = g.Width(15, 17) + (size - g.Width(15, 17)) % 2;
    const int weightWidth = g.Width(13, 19, rodWidth + 2);
    if (size >= 48) {
        const int mark = std::max(1, stroke / 2);
        for (int step = 0; step < 4; ++step) {
            const int y = g.At(3 + 3 * step);
            p.fillRect(Centred(size, y, weightWidth + 4 * stroke, mark), kLine);
            p.fillRect(Centred(size, y, weightWidth + 2 * stroke, mark), kOpening);
        }
    }
    p.fillRect(Centred(size, g.At(2), rodWidth, g.Width(2, 18)), kRod);
    p.fillRect(Centred(size, g.At(5), weightWidth, g.Width(5, 10)), kWeight);
    p.fillRect(Centred(size, g.At(20), g.Width(14, 18, rodWidth), g.Width(20, 22)), kPlate);
    const int markWidth = g.Width(7, 10);
    p.fillRect(QRect(g.At(7), g.At(25), markWidth, g.Width(25, 27)), kBrown);
    p.fillRect(QRect(size - g.At(7) - markWidth, g.At(25), markWidth, g.Width(25, 27)), kBrown);
    // The light line and the base below it, across the housing's foot.
    const QRect base(QPoint(g.At(1), lineTop), QPoint(g.At(31) - 1, g.At(32) - 1));
    p.fillRect(base, kBrown);
    p.fillRect(QRect(base.left(), lineTop, base.width(), stroke), kLine);
    return icon;
}

QString ThemeIconPath(int size) {
    return QStringLiteral("icons/hicolor/%1x%1/apps/" RURAVOVE_APP_ID ".png").arg(size);
}
