/*
 * Draws a control over a changing image from remembered pixels instead of asking Qt each time.
 * Compose() gets the control's look from Find(), which has Qt draw it over black and over white to
 * tell opaque pixels from see-through ones. Where Known() meets a value under a see-through pixel
 * that has no stored result, Learn() has Qt draw the control once more over the real background.
 * The event filter drops a look when Qt paints the control itself, and `rendering_` keeps the
 * class's own drawing from doing the same.
 */
#include "ui/ControlLooks.h"

#include <QEvent>
#include <QImage>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

// The box's pixels under `rect` (the box's coordinates), black where it reaches past the image.
QImage Under(const QImage& image, const QRect& rect, QPoint border) {
    QImage back(rect.size(), QImage::Format_RGB32);
    back.fill(Qt::black);
    // Box to image coordinates, cut to the image: with a border of (2, 2), a control at (10, 10)
    // starts at image pixel (8, 8), which lands at (0, 0) of `back`. If nothing overlaps, the loop
    // does not run and all stays black.
    const QRect source = rect.translated(-border) & image.rect();
    for (int y = source.top(); y <= source.bottom(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        auto* to = reinterpret_cast<std::uint32_t*>(back.scanLine(y - rect.top() + border.y()));
        std::copy(from + source.left(), from + source.right() + 1,
                  to + source.left() - rect.left() + border.x());
    }
    return back;
}

}  // namespace

// `back` comes by value, so painting detaches it and the caller's image keeps the values from
// before the drawing, which Learn() needs. The flag is set for the whole call because render()
// sends paint events that eventFilter() would otherwise take for Qt's own.
QImage ControlLooks::Render(QWidget& control, QImage back) {
    const QScopedValueRollback rendering(rendering_, true);
    control.render(&back, QPoint(), QRegion(), QWidget::DrawChildren);
    return back;
}

ControlLooks::Look& ControlLooks::Find(QWidget& control, const QRect& rect) {
    // Looks of destroyed controls go first. The reference returned below holds only until the next
    // call, since erasing and adding move the entries.
    std::erase_if(looks_, [](const Look& look) { return look.control.isNull(); });
    auto it = std::find_if(looks_.begin(), looks_.end(),
                           [&](const Look& look) { return look.control == &control; });
    if (it == looks_.end()) {
        looks_.push_back({});
        it = looks_.end() - 1;
        it->control = &control;
    }
    Look& look = *it;
    if (look.known && look.rect == rect) return look;
    // Qt's drawing over black and over white: a pixel the same over both shows the same over any
    // value, since each of Qt's blends grows with what lies under it.
    look.rect = rect;
    QImage black(rect.size(), QImage::Format_RGB32), white(rect.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    white.fill(Qt::white);
    black = Render(control, black);
    white = Render(control, white);
    const auto count =
        static_cast<std::size_t>(rect.width()) * static_cast<std::size_t>(rect.height());
    look.fixed.resize(count);
    look.seeThrough.assign(count, 0);
    // With `seen` at 0 the old entries of `under` and `over` are never read, so those two need no
    // clearing.
    look.seen.assign(count, 0);
    look.next.assign(count, 0);
    look.under.resize(count * kSeen);
    look.over.resize(count * kSeen);
    for (int y = 0; y < rect.height(); ++y) {
        const auto* b = reinterpret_cast<const std::uint32_t*>(black.constScanLine(y));
        const auto* w = reinterpret_cast<const std::uint32_t*>(white.constScanLine(y));
        for (int x = 0; x < rect.width(); ++x) {
            const auto i = static_cast<std::size_t>(y * rect.width() + x);
            look.fixed[i] = b[x];
            look.seeThrough[i] = b[x] != w[x];
        }
    }
    // Installing the same filter again only moves it, so repeated rebuilds do not stack up calls.
    // Children need it too, as their paint events do not go to the control.
    control.installEventFilter(this);
    for (QWidget* inside : control.findChildren<QWidget*>()) inside->installEventFilter(this);
    look.known = true;
    return look;
}

// Learns the whole control, not only the area asked for, since one drawing by Qt gives the result
// for each of its pixels.
void ControlLooks::Learn(Look& look, const QImage& image, QPoint border) {
    const QImage back = Under(image, look.rect, border);
    const QImage drawn = Render(*look.control, back);
    for (int y = 0; y < look.rect.height(); ++y) {
        const auto* under = reinterpret_cast<const std::uint32_t*>(back.constScanLine(y));
        const auto* over = reinterpret_cast<const std::uint32_t*>(drawn.constScanLine(y));
        for (int x = 0; x < look.rect.width(); ++x) {
            const auto i = static_cast<std::size_t>(y * look.rect.width() + x);
            if (!look.seeThrough[i]) continue;
            const auto* values = look.under.data() + i * kSeen;
            if (std::find(values, values + look.seen[i], under[x]) != values + look.seen[i])
                continue;
            // Each pixel has a ring of kSeen slots. The fifth different value overwrites slot 0,
            // `next` becomes 1 and `seen` stays at 4.
            const std::size_t slot = i * kSeen + look.next[i];
            look.under[slot] = under[x];
            look.over[slot] = over[x];
            look.next[i] = static_cast<std::uint8_t>((look.next[i] + 1) % kSeen);
            look.seen[i] = static_cast<std::uint8_t>(std::min(look.seen[i] + 1, kSeen));
        }
    }
}

bool ControlLooks::Known(const Look& look, const QImage& image, QPoint border, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(image.constScanLine(y - border.y()));
        for (int x = area.left(); x <= area.right(); ++x) {
            // Position in the look, row by row: for a control at (100, 50), 20 wide, box pixel
            // (103, 52) is 2 * 20 + 3 = 43, and its values start at 43 * 4 = 172.
            const auto i = static_cast<std::size_t>((y - look.rect.top()) * look.rect.width() + x -
                                                    look.rect.left());
            if (!look.seeThrough[i]) continue;
            const auto* values = look.under.data() + i * kSeen;
            if (std::find(values, values + look.seen[i], row[x - border.x()]) ==
                values + look.seen[i])
                return false;
        }
    }
    return true;
}

// `area` must lie within both `rect` and the part of the box that the image covers, because the
// rows are read and written without a bounds check.
void ControlLooks::Compose(QWidget& control, const QRect& rect, const QImage& image, QPoint border,
                           const QRect& area, QImage& out) {
    Look& look = Find(control, rect);
    if (!Known(look, image, border, area)) Learn(look, image, border);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(image.constScanLine(y - border.y()));
        auto* to = reinterpret_cast<std::uint32_t*>(out.scanLine(y - border.y()));
        for (int x = area.left(); x <= area.right(); ++x) {
            const auto i = static_cast<std::size_t>((y - look.rect.top()) * look.rect.width() + x -
                                                    look.rect.left());
            std::uint32_t pixel = look.fixed[i];
            if (look.seeThrough[i]) {
                const std::uint32_t under = row[x - border.x()];
                const auto* values = look.under.data() + i * kSeen;
                // The search finds its value: either Known() saw it for each pixel of the area, or
                // Learn() has just stored it.
                pixel = look.over[i * kSeen +
                                  static_cast<std::size_t>(
                                      std::find(values, values + look.seen[i], under) - values)];
            }
            to[x - border.x()] = pixel;
        }
    }
}

bool ControlLooks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !rendering_) {
        const auto* painted = qobject_cast<const QWidget*>(watched);
        // A child's paint makes the look of the control around it stale as well. Only the mark is
        // cleared here; the next Find() rebuilds the look.
        for (Look& look : looks_)
            if (look.control && painted &&
                (look.control == painted || look.control->isAncestorOf(painted)))
                look.known = false;
    }
    // Lets the event go on, so Qt still paints the control.
    return false;
}
