/*
 * Does rectangle arithmetic on plain lists: JoinBands merges neighbouring bands in place, and
 * Split cuts an area around covers. Both rely on QRect's inclusive edges, where right() is the
 * last column inside, hence the ones added and subtracted. Split appends to the caller's lists
 * without clearing them.
 */
#include "ui/direct/PassRects.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace pass_rects {

void JoinBands(std::vector<QRect>& rects, int gap) {
    if (rects.empty()) return;
    // Brings rectangles of the same rows together, left to right, so comparing each with the last
    // joined one is enough.
    std::sort(rects.begin(), rects.end(), [](const QRect& a, const QRect& b) {
        return std::tuple(a.top(), a.bottom(), a.left()) <
               std::tuple(b.top(), b.bottom(), b.left());
    });
    std::size_t last = 0;
    for (std::size_t i = 1; i < rects.size(); ++i) {
        const QRect next = rects[i];
        QRect& joined = rects[last];
        // With a gap of 2, columns 0 to 9 and 12 to 20 become 0 to 20, since 12 <= 9 + 1 + 2; a
        // start at 13 stays apart.
        if (next.top() == joined.top() && next.bottom() == joined.bottom() &&
            next.left() <= joined.right() + 1 + gap)
            joined.setRight(std::max(joined.right(), next.right()));
        else
            rects[++last] = next;
    }
    rects.resize(last + 1);
}

namespace {

bool Meet(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() &&
           b.top() <= a.bottom();
}

}  // namespace

void Split(const QRect& area, std::span<const Cover> covers, std::vector<QRect>& outside,
           std::vector<QRect>& under) {
    const auto meets = [&](const Cover& cover) { return Meet(area, cover.rect); };
    if (std::none_of(covers.begin(), covers.end(), meets)) {
        outside.push_back(area);
        return;
    }
    // Each piece with the first cover it has yet to be checked against: the pieces cut around a
    // cover lie outside it.
    std::vector<std::pair<QRect, std::size_t>> pieces{{area, 0}};
    while (!pieces.empty()) {
        auto [piece, from] = pieces.back();
        pieces.pop_back();
        std::size_t c = from;
        while (c < covers.size() && !Meet(piece, covers[c].rect)) ++c;
        if (c == covers.size()) {
            if (!piece.isEmpty()) outside.push_back(piece);
            continue;
        }
        const QRect hole = piece & covers[c].rect;
        if (!covers[c].opaque) under.push_back(hole);
        // The strips above and below take the piece's full width, those beside it only the hole's
        // rows, so no two cuts overlap.
        const QRect cuts[] = {
            QRect(QPoint(piece.left(), piece.top()), QPoint(piece.right(), hole.top() - 1)),
            QRect(QPoint(piece.left(), hole.bottom() + 1), QPoint(piece.right(), piece.bottom())),
            QRect(QPoint(piece.left(), hole.top()), QPoint(hole.left() - 1, hole.bottom())),
            QRect(QPoint(hole.right() + 1, hole.top()), QPoint(piece.right(), hole.bottom())),
        };
        // Covers before c have already missed the piece, so its cuts are checked from c + 1 on.
        for (const QRect& cut : cuts)
            if (!cut.isEmpty()) pieces.emplace_back(cut, c + 1);
    }
}

}  // namespace pass_rects
