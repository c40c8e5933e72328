/*
 * Lays glyph outlines side by side into one path, which can then be stretched to fill a box.
 */
#include "Text.h"

#include <QRawFont>
#include <QTransform>
#include <cstdio>
#include <cstdlib>

QPainterPath TextPath(const QString& fontPath, double pixelSize, const QString& text) {
    const QRawFont font(fontPath, pixelSize, QFont::PreferNoHinting);
    if (!font.isValid()) {
        std::fprintf(stderr, "make_art: cannot read the font %s\n", qPrintable(fontPath));
        std::exit(1);
    }
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QPainterPath path;
    // The pen starts at the baseline's origin, so most outlines have negative y until they are
    // fitted.
    QPointF pen;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    return path;
}

QPainterPath FitInto(const QPainterPath& path, const QRectF& box) {
    const QRectF bounds = path.boundingRect();
    QTransform fit;
    // Points pass through these steps last to first: bounds 10..30 into box 100..140 take 30 to
    // 20, 40, then 140. Each axis scales separately, so proportions can change.
    fit.translate(box.left(), box.top());
    fit.scale(box.width() / bounds.width(), box.height() / bounds.height());
    fit.translate(-bounds.left(), -bounds.top());
    return fit.map(path);
}
