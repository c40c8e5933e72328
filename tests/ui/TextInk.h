#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cstdlib>

// How much of a picture is text or drawing rather than background: each pixel counts by how far
// its colour lies from the background's, 0 to 1.
struct Ink {
    double mass = 0;  // in pixels of full ink
    QRect box;        // the pixels that are at least half ink

    static Ink Of(const QImage& image, QRect area, QColor background) {
        Ink ink;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = rgb.pixelColor(x, y);
                const int distance = std::max({std::abs(c.red() - background.red()),
                                               std::abs(c.green() - background.green()),
                                               std::abs(c.blue() - background.blue())});
                ink.mass += distance / 255.0;
                if (distance >= 128) ink.box |= QRect(x, y, 1, 1);
            }
        return ink;
    }
};
