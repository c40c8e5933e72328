#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QString>

// The outline of `text` set in the font file at `fontPath`, unhinted, so it does not depend on
// the rasteriser's hinting. Stops the generator when the font cannot be read: a silent
// substitute would change the pictures.
QPainterPath TextPath(const QString& fontPath, double pixelSize, const QString& text);

// `path` scaled and moved so that its bounds fill `box` exactly.
QPainterPath FitInto(const QPainterPath& path, const QRectF& box);
