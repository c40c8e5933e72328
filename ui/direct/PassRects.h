#pragma once

#include <QRect>
#include <span>
#include <vector>

// Rectangle lists for the face's changes in a pass, kept as plain lists: QRegion's arithmetic
// costs more per pass than the few pixels these put twice.
namespace pass_rects {

// Sorts `rects` and joins those spanning the same rows whose columns overlap or lie at most
// `gap` pixels apart: the bands that two lines drawn close together each return.
void JoinBands(std::vector<QRect>& rects, int gap);

struct Cover {
    QRect rect;
    bool opaque;  // hides what lies under it
};

// Appends the parts of `area` that no cover reaches to `outside`, and the parts under covers
// that show what lies under them to `under`; what opaque covers hide goes to neither.
void Split(const QRect& area, std::span<const Cover> covers, std::vector<QRect>& outside,
           std::vector<QRect>& under);

}  // namespace pass_rects
