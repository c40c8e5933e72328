#include "ui/PassPut.h"

#include <QImage>
#include <QWidget>
#include <QWindow>

#include "platform/Raster.h"
#include "platform/WindowPixels.h"

void PassPut::Put(const QWidget& box, const QImage& image, QPoint border, QRegion& repaint) {
    if (changes_.empty()) return;
    // Controls on the box, and those stacked over it, are drawn over what the box shows.
    covers_.clear();
    controls_.clear();
    const auto cover = [&](QObject* object, QPoint offset) {
        auto* control = qobject_cast<QWidget*>(object);
        if (control == nullptr || !control->isVisible()) return;
        const QRect area = control->geometry().translated(offset);
        if (!area.intersects(box.rect())) return;
        covers_.push_back({area, control->testAttribute(Qt::WA_OpaquePaintEvent)});
        controls_.push_back(control);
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
    QWindow* native = box.window()->windowHandle();
    const bool canPut = pixels_ != nullptr && box.isVisible() && native != nullptr;
    // A control's look is kept in window pixels, so at a scale of 1 only; where two controls
    // overlap, Qt stacks them.
    const QImage* source = &image;
    const std::size_t puts = direct_.size();
    for (const QRect& area : under_) {
        std::size_t only = covers_.size(), meeting = 0;
        for (std::size_t c = 0; c < covers_.size(); ++c)
            if (covers_[c].rect.intersects(area)) {
                only = c;
                ++meeting;
            }
        if (!canPut || native->devicePixelRatio() != 1 || meeting != 1) {
            repaint += area.translated(-border);
            continue;
        }
        if (source == &image) {
            if (composed_.size() != image.size()) composed_ = QImage(image.size(), image.format());
            source = &composed_;
        }
        looks_.Compose(*controls_[only], covers_[only].rect, image, border, area, composed_);
        direct_.push_back(area);
    }
    if (direct_.empty()) return;
    for (QRect& area : direct_) area.translate(-border);
    // The rest of what goes past Qt, as the image has it.
    if (source == &composed_)
        for (std::size_t i = 0; i < puts; ++i)
            platform::BitBlt(composed_, direct_[i].x(), direct_[i].y(), direct_[i].width(),
                             direct_[i].height(), image, direct_[i].x(), direct_[i].y(),
                             platform::RasterOp::SRCCOPY);
    if (canPut && pixels_->Put(*native, *source, direct_, box.mapTo(box.window(), border))) {
        for (const QRect& area : direct_) unpainted_ |= area.translated(border);
    } else {
        for (const QRect& area : direct_) repaint += area;
    }
}

void PassPut::Drop(QRegion& repaint) {
    for (const QRect& change : changes_) repaint += change;
    changes_.clear();
}

void PassPut::Painted(const QRegion& region) {
    if ((QRegion(unpainted_) - region).isEmpty()) unpainted_ = QRect();
}
