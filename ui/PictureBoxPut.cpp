#include <QEvent>
#include <QWindow>

#include "ui/FrameRects.h"
#include "ui/PictureBox.h"

// The box drawn once per frame: its changes go straight from the image to the window, and Qt's
// backing store, which has not seen them, is repainted before Qt shows it again.

void PictureBox::SetDrawnPerFrame(bool perFrame) {
    if (perFrame == perFrame_) return;
    if (QWindow* native = window()->windowHandle()) {
        if (perFrame)
            native->installEventFilter(this);
        else
            native->removeEventFilter(this);
    }
    perFrame_ = perFrame;
    if (!perFrame) {
        for (const QRect& change : changes_) dirty_ += change;
        changes_.clear();
        update(unpainted_);
        ShowDirty();
    }
}

bool PictureBox::eventFilter(QObject*, QEvent* event) {
    // Before Qt puts its store on the screen for an expose: the first comes as an expose event,
    // those of a window already shown as a paint event of the window.
    const bool exposed = event->type() == QEvent::Expose || event->type() == QEvent::Paint;
    if (exposed && !unpainted_.isEmpty()) update(unpainted_);
    return false;
}

void PictureBox::PutChanged() {
    if (changes_.empty()) return;
    // Controls on the box, and those stacked over it, are drawn by Qt alone.
    covers_.clear();
    const auto cover = [this](const QObject* object, QPoint offset) {
        const auto* control = qobject_cast<const QWidget*>(object);
        if (control == nullptr || !control->isVisible()) return;
        const QRect area = control->geometry().translated(offset);
        if (area.intersects(rect()))
            covers_.push_back({area, control->testAttribute(Qt::WA_OpaquePaintEvent)});
    };
    for (const QObject* child : children()) cover(child, {});
    if (const QWidget* parent = parentWidget()) {
        const QObjectList& siblings = parent->children();
        for (auto it = siblings.begin() + siblings.indexOf(this) + 1; it != siblings.end(); ++it)
            cover(*it, -pos());
    }
    // The bands of the rod erased and of the rod drawn start on the same rows.
    frame_rects::JoinBands(changes_, 8);
    direct_.clear();
    under_.clear();
    const QPoint border(Border(), Border());
    for (const QRect& change : changes_) {
        const QRect area = change & image_.rect();
        if (!area.isEmpty()) frame_rects::Split(area.translated(border), covers_, direct_, under_);
    }
    changes_.clear();
    for (const QRect& area : under_) dirty_ += area.translated(-border);
    if (direct_.empty()) return;
    for (QRect& area : direct_) area.translate(-border);
    QWindow* native = window()->windowHandle();
    if (isVisible() && native != nullptr &&
        put_(native, image_, direct_, mapTo(window(), border))) {
        for (const QRect& area : direct_) unpainted_ |= area.translated(border);
    } else {
        for (const QRect& area : direct_) dirty_ += area;
    }
}
