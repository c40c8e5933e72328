#pragma once

#include <QRect>
#include <QSize>

#include "ui/Layout.h"

// The window's layout in Qt's types, for the code that hands it to widgets and images.
constexpr QRect ToQRect(layout::Rect r) { return QRect(r.x, r.y, r.width, r.height); }
constexpr QSize ToQSize(layout::Size s) { return QSize(s.width, s.height); }
