#include "ui/PassPut.h"

#include <QImage>
#include <QWidget>
#include <QWindow>

#include "platform/WindowPixels.h"

void PassPut::Put(const QWidget& box, const QImage& image, QPoint border, QRegion& repaint) {
    if (changes_.empty()) return;
    // Controls on the box, and those stacked over it, are drawn by Qt alone.
    covers_.clear();
    const auto cover = [&](const QObject* object, QPoint offset) {
        const auto* control = qobject_cast<const QWidget*>(object);
        if (control == nullptr || !control->isVisible()) return;
        const QRect area = control->geometry().translated(offset);
        if (area.intersects(box.rect()))
            covers_.push_back({area, control->testAttribute(Qt::WA_OpaquePaintEvent)});
    };
    for (const QObject* child : box.children()) cover(child, {});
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
    for (const QRect& area : under_) repaint += area.translated(-border);
    if (direct_.empty()) return;
    for (QRect& area : direct_) area.translate(-border);
    QWindow* native = box.window()->windowHandle();
    if (pixels_ != nullptr && box.isVisible() && native != nullptr &&
        pixels_->Put(*native, image, direct_, box.mapTo(box.window(), border))) {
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
