#include "Wordmark.h"

#include "Blur.h"
#include "Colour.h"
#include "Text.h"

#include <QPainter>
#include <cmath>
#include <vector>

namespace {

const QString kFont = "/usr/share/fonts/opentype/urw-base35/Z003-MediumItalic.otf";
const QRect kBox(3, 7, 111, 27);  // x 3..113, y 7..33
constexpr int kRuleTop = 8, kRuleBottom = 30;
const Colour kGlow{118, 4, 5};

// Coverage of `path` over the box, 0..1 per pixel; `bolden` thickens its strokes by that many
// pixels.
std::vector<double> Coverage(const QPainterPath& path, double bolden) {
    QImage mask(kBox.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(bolden > 0 ? QPen(Qt::white, bolden) : QPen(Qt::NoPen));
    painter.setBrush(Qt::white);
    painter.drawPath(path.translated(-kBox.topLeft()));
    painter.end();
    std::vector<double> cover(kBox.width() * kBox.height());
    for (int y = 0; y < kBox.height(); ++y) {
        for (int x = 0; x < kBox.width(); ++x) {
            cover[y * kBox.width() + x] = mask.constScanLine(y)[x] / 255.0;
        }
    }
    return cover;
}

QPainterPath Lettering() {
    const QPainterPath text = TextPath(kFont, 20, "Velkor's Ruravove");
    // Set as wide as the box allows, centred between the rules.
    const QRectF bounds = text.boundingRect();
    const double scale = 104 / bounds.width();
    const double height = bounds.height() * scale;
    const QRectF place(kBox.left() + 3.5, (kRuleTop + kRuleBottom + 1) / 2.0 - height / 2, 104,
                       height);
    return FitInto(text, place);
}

QPainterPath Rules() {
    QPainterPath rules;
    rules.addRect(QRectF(kBox.left() + 1, kRuleTop, kBox.width() - 2, 0.8));
    rules.addRect(QRectF(kBox.left() + 1, kRuleBottom, kBox.width() - 2, 0.8));
    return rules;
}

}  // namespace

void PaintWordmark(QImage& face) {
    // The script's hairlines are finer than a pixel at this size; a little weight keeps them.
    const std::vector<double> letters = Coverage(Lettering(), 0.35);
    const std::vector<double> rules = Coverage(Rules(), 0);
    std::vector<double> all(letters.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = std::min(1.0, letters[i] + rules[i]);
    const std::vector<double> glow = GaussianBlur(all, kBox.width(), kBox.height(), 1.8);

    for (int y = 0; y < kBox.height(); ++y) {
        // Bright at the top of the letters, light grey at their foot.
        const double t = Smoothstep(kRuleTop, kRuleBottom, kBox.top() + y);
        const Colour ink = Mix(Colour::Grey(255), Colour{196, 196, 202}, t);
        for (int x = 0; x < kBox.width(); ++x) {
            const std::size_t i = y * kBox.width() + x;
            // The rules fade out towards their ends.
            const double edge = std::min(x, kBox.width() - 1 - x) / 12.0;
            const double rule = rules[i] * std::min(1.0, edge) * 0.8;
            Colour c = kGlow * std::min(1.0, 2.8 * glow[i]);
            c = Mix(c, Colour::Grey(210), rule);
            c = Mix(c, ink, letters[i]);
            face.setPixel(kBox.left() + x, kBox.top() + y, c.ToRgb());
        }
    }
}
