#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// Two one-pixel rings just inside `area`, as a border lit from the top left: the outer ring's top
// and left edges in `outerTopLeft`, its bottom and right edges in `outerBottomRight`, and the
// same for the inner ring. Drawn as filled rectangles, which cover whole pixels at every display
// scale, where lines would be centred on pixel edges.
struct Bevel {
    QColor outerTopLeft, innerTopLeft, innerBottomRight, outerBottomRight;

    void Draw(QPainter& painter, QRect area) const;
};
