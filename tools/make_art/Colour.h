#pragma once

#include <QRgb>
#include <algorithm>
#include <cmath>

// A colour with real channels on the 0..255 scale, so shading can be mixed before rounding.
struct Colour {
    double r = 0, g = 0, b = 0;

    Colour operator*(double f) const { return {r * f, g * f, b * f}; }
    Colour operator+(const Colour& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Colour& operator+=(const Colour& o) { return *this = *this + o; }

    QRgb ToRgb() const {
        auto channel = [](double v) {
            return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
        };
        return qRgb(channel(r), channel(g), channel(b));
    }
    static Colour From(QRgb rgb) {
        return {double(qRed(rgb)), double(qGreen(rgb)), double(qBlue(rgb))};
    }
    static Colour Grey(double v) { return {v, v, v}; }
};

// t = 0 gives a, t = 1 gives b.
inline Colour Mix(const Colour& a, const Colour& b, double t) { return a * (1 - t) + b * t; }

inline double Smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
