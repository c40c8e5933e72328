#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

#include "ui/direct/ControlLooks.h"
#include "ui/direct/PassRects.h"

#include "platform/WindowPixels.h"

class QImage;
class QWidget;

// The changes that a loop drawing once per pass makes to a box's image, put straight onto the
// window where the window's pixels allow, the controls on the box and over it drawn over them
// from their looks in the window's device pixels, and what Qt must repaint instead: what lies
// under those controls where two of them meet or their looks cannot be kept, and everything
// where nothing can be put past Qt.
class PassPut {
  public:
    // None: Qt repaints every change.
    void SetPixels(platform::WindowPixels* pixels) { pixels_ = pixels; }

    void Add(const QRegion& area) { changes_.insert(changes_.end(), area.begin(), area.end()); }
    // Puts the changes of `image`, which `box` shows at `border`, and adds what Qt must repaint
    // to `repaint`, in the image's coordinates.
    void Put(const QWidget& box, const QImage& image, QPoint border, QRegion& repaint);
    // Hands the changes not put yet to Qt.
    void Drop(QRegion& repaint);

    // Around what went on the screen past Qt since Qt last painted it, in the box's coordinates.
    const QRect& Unpainted() const { return unpainted_; }
    // Qt painted `region` of the box.
    void Painted(const QRegion& region);

  private:
    platform::WindowPixels* pixels_ = nullptr;
    // The image's changes since the last Put(), overlaps and all, since merging them costs more
    // than putting a few pixels twice.
    std::vector<QRect> changes_;
    // Kept for their capacity.
    std::vector<pass_rects::Cover> covers_;
    struct Control {
        QWidget* widget;
        QRect rect;  // in the box
    };
    std::vector<Control> controls_;  // the covers'
    std::vector<QRect> direct_, under_, composed_;
    std::vector<platform::DevicePixels> device_;  // composed_'s pixels
    ControlLooks looks_;
    QRect unpainted_;
};
