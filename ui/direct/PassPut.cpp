#include "ui/direct/PassPut.h"

#include <QImage>
#include <QWidget>
#include <QWindow>

#include <cmath>

void PassPut::Put(const QWidget& box, const QImage& image, QPoint border, QRegion& repaint) {
    if (changes_.empty()) return;
    QWindow* native = box.window()->windowHandle();
    const bool canPut = pixels_ != nullptr && box.isVisible() && native != nullptr;
    const double scale = canPut ? native->devicePixelRatio() : 1;
    // At a scale between whole numbers a device pixel on a control's edge may show part of it,
    // so it is drawn from the control's look too.
    const int edge = scale == std::floor(scale) ? 0 : 1;
    // Controls on the box, and those stacked over it, are drawn over what the box shows.
    covers_.clear();
    controls_.clear();
    const auto cover = [&](QObject* object, QPoint offset) {
        auto* control = qobject_cast<QWidget*>(object);
        if (control == nullptr || !control->isVisible()) return;
        const QRect area = control->geometry().translated(offset);
        if (!area.intersects(box.rect())) return;
        const bool opaque = control->testAttribute(Qt::WA_OpaquePaintEvent);
        covers_.push_back({opaque ? area : area.adjusted(-edge, -edge, edge, edge), opaque});
        controls_.push_back({control, area});
    };
    for (QObject* child : box.children()) cover(child, {});
    if (const QWidget* parent = box.parentWidget()) {
        const QObjectList& siblings = parent->children();
        for (auto it = siblings.begin() + siblings.indexOf(&box) + 1; it != siblings.end(); ++it)
            cover(*it, -box.pos());
    }
    // The bands of the rod erased and of the rod drawn start on the same rows.
    pass_rects::JoinBands(changes_, 8);
    direct_.clear();
    under_.clear();
    for (const QRect& change : changes_) {
        const QRect area = change & image.rect();
        if (!area.isEmpty()) pass_rects::Split(area.translated(border), covers_, direct_, under_);
    }
    changes_.clear();
    // Under a control, the image's device pixels with the control's look drawn over them; where
    // two controls meet, Qt stacks them.
    const QPoint at = canPut ? box.mapTo(box.window(), border) : QPoint();
    composed_.clear();
    std::size_t composed = 0;
    for (const QRect& area : under_) {
        std::size_t only = covers_.size(), meeting = 0;
        for (std::size_t c = 0; c < covers_.size(); ++c)
            if (covers_[c].rect.intersects(area)) {
                only = c;
                ++meeting;
            }
        const QRect inImage = area.translated(-border);
        if (canPut && meeting == 1) {
            if (device_.size() == composed) device_.emplace_back();
            platform::DevicePixels& pixels = device_[composed];
            platform::SampleScaled(image, inImage, at, scale, pixels);
            if (pixels.area.isEmpty()) continue;
            if (looks_.Compose(*controls_[only].widget, controls_[only].rect.translated(-border),
                               image, at, scale, pixels)) {
                composed_.push_back(inImage);
                ++composed;
                continue;
            }
        }
        repaint += inImage;
    }
    if (direct_.empty() && composed_.empty()) return;
    for (QRect& area : direct_) area.translate(-border);
    if (canPut && pixels_->Put(*native, image, direct_, at, std::span(device_.data(), composed))) {
        // Qt repaints a device pixel that an area covers in part only with the pixel beside it.
        for (const QRect& area : direct_)
            unpainted_ |= area.translated(border).adjusted(-edge, -edge, edge, edge);
        for (const QRect& area : composed_)
            unpainted_ |= area.translated(border).adjusted(-edge, -edge, edge, edge);
    } else {
        for (const QRect& area : direct_) repaint += area;
        for (const QRect& area : composed_) repaint += area;
    }
}

void PassPut::Drop(QRegion& repaint) {
    for (const QRect& change : changes_) repaint += change;
    changes_.clear();
}

void PassPut::Painted(const QRegion& region) {
    if ((QRegion(unpainted_) - region).isEmpty()) unpainted_ = QRect();
}
