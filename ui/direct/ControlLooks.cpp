/*
 * Draws a control over pixels sampled from a box by table lookup instead of a Qt repaint. Compose
 * is the way in: Find hands back the control's look, rebuilding it when its place, scale or a
 * paint has made it stale; Known checks the pixels against the stored values; Learn has Qt draw
 * the control once more when a value is new; then each pixel is swapped for its stored result. The
 * event filter closes the circle by clearing `known`, which makes the next Find rebuild.
 */
#include "ui/direct/ControlLooks.h"

#include <QEvent>
#include <QImage>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

#include "platform/WindowPixels.h"

namespace {

// The device pixels around a control at `rect` (window pixels) on a device at `scale`: from a
// window pixel a few before it where a device pixel starts, so that Qt's drawing of it lands on
// the same device pixels as in the window, to one past it, since at a scale between whole
// numbers a device pixel on its edge may show part of it. False where no device pixel starts
// near.
bool LookArea(const QRect& rect, double scale, QRect& area, QPoint& offset) {
    // Steps back at least one window pixel and at most eight, enough for any scale in eighths. At
    // scale 1.5 from 100: 99 gives 148.5, 98 gives 147, so `back` ends as 2.
    const auto before = [scale](int from, int& back) {
        for (back = 1; back <= 8; ++back) {
            const double edge = (from - back) * scale;
            if (edge == std::floor(edge)) return true;
        }
        return false;
    };
    int left = 0, top = 0;
    if (!before(rect.left(), left) || !before(rect.top(), top)) return false;
    offset = QPoint(left, top);
    // QRect's right and bottom are inclusive, hence + 2 for the edge one pixel past the control
    // and - 1 after rounding up. At scale 1.5 a control over columns 100 to 119 gets 147 to 181.
    area = QRect(QPoint(static_cast<int>((rect.left() - left) * scale),
                        static_cast<int>((rect.top() - top) * scale)),
                 QPoint(static_cast<int>(std::ceil((rect.right() + 2) * scale)) - 1,
                        static_cast<int>(std::ceil((rect.bottom() + 2) * scale)) - 1));
    return true;
}

}  // namespace

QImage ControlLooks::Render(const Look& look, QImage back) {
    // render() sends paint events through eventFilter; the flag keeps them from marking the look
    // as stale while it is being taken.
    const QScopedValueRollback rendering(rendering_, true);
    // `back` is the callee's own copy, detached on writing, so Learn still has the bare pixels to
    // pair with the drawn ones.
    back.setDevicePixelRatio(look.scale);
    // With DrawChildren alone the window background is not filled in, so what lies in `back` shows
    // through where the control lets it.
    look.control->render(&back, look.offset, QRegion(), QWidget::DrawChildren);
    return back;
}

ControlLooks::Look* ControlLooks::Find(QWidget& control, const QRect& rect, QPoint at,
                                       double scale) {
    // Deleted controls leave a null pointer; their looks go before the search. Erasing and
    // appending move the vector's elements, so a returned Look pointer holds only until the next
    // Find.
    std::erase_if(looks_, [](const Look& look) { return look.control.isNull(); });
    auto it = std::find_if(looks_.begin(), looks_.end(),
                           [&](const Look& look) { return look.control == &control; });
    if (it == looks_.end()) {
        looks_.push_back({});
        it = looks_.end() - 1;
        it->control = &control;
    }
    Look& look = *it;
    if (look.known && look.rect == rect && look.at == at && look.scale == scale) return &look;
    // Stays false until the tables fit the new place, so a place that LookArea turns down is tried
    // afresh on each call.
    look.known = false;
    if (!LookArea(rect.translated(at), scale, look.area, look.offset)) return nullptr;
    look.rect = rect;
    look.at = at;
    look.scale = scale;
    // Qt's drawing over black and over white: a pixel the same over both shows the same over any
    // value, since each of Qt's blends grows with what lies under it.
    QImage black(look.area.size(), QImage::Format_RGB32);
    QImage white(look.area.size(), QImage::Format_RGB32);
    black.fill(Qt::black);
    white.fill(Qt::white);
    black = Render(look, black);
    white = Render(look, white);
    const int width = look.area.width();
    const auto count =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(look.area.height());
    look.fixed.resize(count);
    // Zero in `seen` empties a pixel's slots: searches read only the first `seen` entries, so old
    // values left in `under` and `over` do no harm.
    look.seeThrough.assign(count, 0);
    look.seen.assign(count, 0);
    look.next.assign(count, 0);
    look.under.resize(count * kSeen);
    look.over.resize(count * kSeen);
    for (int y = 0; y < look.area.height(); ++y) {
        const auto* b = reinterpret_cast<const std::uint32_t*>(black.constScanLine(y));
        const auto* w = reinterpret_cast<const std::uint32_t*>(white.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(y * width + x);
            look.fixed[i] = b[x];
            look.seeThrough[i] = b[x] != w[x];
        }
    }
    // Installing a filter again does not double it, so rebuilding is free to repeat this, and it
    // also reaches children added since the last time.
    control.installEventFilter(this);
    for (QWidget* inside : control.findChildren<QWidget*>()) inside->installEventFilter(this);
    look.known = true;
    return &look;
}

void ControlLooks::Learn(Look& look, const QImage& image) {
    // The image's device pixels over the area, black where it reaches past the image.
    QImage back(look.area.size(), QImage::Format_RGB32);
    back.fill(Qt::black);
    platform::DevicePixels face;
    platform::SampleScaled(image, look.rect.adjusted(-look.offset.x(), -look.offset.y(), 2, 2),
                           look.at, look.scale, face);
    // The sample may reach beyond the look or stop short of it; only the overlap is copied, row by
    // row, each buffer indexed from its own corner.
    const QRect shared = face.area & look.area;
    for (int y = shared.top(); y <= shared.bottom(); ++y) {
        const std::uint32_t* from = face.pixels.data() + (y - face.area.top()) * face.area.width() +
                                    shared.left() - face.area.left();
        std::copy(from, from + shared.width(),
                  reinterpret_cast<std::uint32_t*>(back.scanLine(y - look.area.top())) +
                      shared.left() - look.area.left());
    }
    const QImage drawn = Render(look, back);
    const int width = look.area.width();
    for (int y = 0; y < look.area.height(); ++y) {
        const auto* under = reinterpret_cast<const std::uint32_t*>(back.constScanLine(y));
        const auto* over = reinterpret_cast<const std::uint32_t*>(drawn.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto i = static_cast<std::size_t>(y * width + x);
            if (!look.seeThrough[i]) continue;
            const auto* values = look.under.data() + i * kSeen;
            // A value already stored is skipped, so a pixel's slots hold no duplicates.
            if (std::find(values, values + look.seen[i], under[x]) != values + look.seen[i])
                continue;
            const std::size_t slot = i * kSeen + look.next[i];
            look.under[slot] = under[x];
            look.over[slot] = over[x];
            // The slots form a ring: after four values `next` is back at 0 and `seen` stays at 4,
            // so a fifth value replaces the oldest.
            look.next[i] = static_cast<std::uint8_t>((look.next[i] + 1) % kSeen);
            look.seen[i] = static_cast<std::uint8_t>(std::min(look.seen[i] + 1, kSeen));
        }
    }
}

bool ControlLooks::Known(const Look& look, const platform::DevicePixels& device) {
    const QRect& area = device.area;
    const std::uint32_t* pixel = device.pixels.data();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++pixel) {
            // Needs device.area to lie inside look.area, which Compose checks first; otherwise the
            // index would leave the tables.
            const auto i = static_cast<std::size_t>((y - look.area.top()) * look.area.width() + x -
                                                    look.area.left());
            if (!look.seeThrough[i]) continue;
            const auto* values = look.under.data() + i * kSeen;
            if (std::find(values, values + look.seen[i], *pixel) == values + look.seen[i])
                return false;
        }
    return true;
}

bool ControlLooks::Compose(QWidget& control, const QRect& rect, const QImage& image, QPoint at,
                           double scale, platform::DevicePixels& device) {
    Look* look = Find(control, rect, at, scale);
    if (look == nullptr || !look->area.contains(device.area)) return false;
    // Learns over the whole control, not just `device`. One value is added per pixel, so nothing
    // just learnt is pushed out, and the lookup below finds every value provided `device` was
    // sampled from this same image, place and scale, as PassPut does.
    if (!Known(*look, device)) Learn(*look, image);
    const QRect& area = device.area;
    std::uint32_t* pixel = device.pixels.data();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++pixel) {
            const auto i = static_cast<std::size_t>((y - look->area.top()) * look->area.width() +
                                                    x - look->area.left());
            // `pixel` still holds the box's value here; a see-through pixel uses it as the search
            // key before it is overwritten.
            if (!look->seeThrough[i]) {
                *pixel = look->fixed[i];
                continue;
            }
            const auto* values = look->under.data() + i * kSeen;
            *pixel = look->over[i * kSeen +
                                static_cast<std::size_t>(
                                    std::find(values, values + look->seen[i], *pixel) - values)];
        }
    return true;
}

bool ControlLooks::eventFilter(QObject* watched, QEvent* event) {
    // A paint of a child counts against every look whose control contains it. Only the flag is
    // cleared; the redrawing waits for the next Compose.
    if (event->type() == QEvent::Paint && !rendering_) {
        const auto* painted = qobject_cast<const QWidget*>(watched);
        for (Look& look : looks_)
            if (look.control && painted &&
                (look.control == painted || look.control->isAncestorOf(painted)))
                look.known = false;
    }
    // The event is only watched, so the widget still paints itself.
    return false;
}
