#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdlib>

// How much of a picture is text or drawing rather than background, and where: each pixel counts
// by how far its colour lies from the background's, 0 to 1. Weighted by that, the ink has a
// centre and a spread, which antialiasing hardly moves.
struct Ink {
    double mass = 0;  // in pixels of full ink
    QPointF centre;   // of pixel centres
    QPointF spread;   // standard deviation along x and y

    static Ink Of(const QImage& image, QRect area, QColor background) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        double mass = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = rgb.pixelColor(x, y);
                const double weight = std::max({std::abs(c.red() - background.red()),
                                                std::abs(c.green() - background.green()),
                                                std::abs(c.blue() - background.blue())}) /
                                      255.0;
                const double cx = x + 0.5, cy = y + 0.5;
                mass += weight;
                sx += weight * cx;
                sy += weight * cy;
                sxx += weight * cx * cx;
                syy += weight * cy * cy;
            }
        Ink ink;
        ink.mass = mass;
        if (mass > 0) {
            ink.centre = {sx / mass, sy / mass};
            ink.spread = {std::sqrt(std::max(0.0, sxx / mass - ink.centre.x() * ink.centre.x())),
                          std::sqrt(std::max(0.0, syy / mass - ink.centre.y() * ink.centre.y()))};
        }
        return ink;
    }
};
