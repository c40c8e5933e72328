#pragma once

#include <QRect>
#include <QRegion>
#include <vector>

#include "ui/ControlLooks.h"
#include "ui/PassRects.h"

class QImage;
class QWidget;
namespace platform {
class WindowPixels;
}

// The changes that a loop drawing once per pass makes to a box's image, put straight onto the
// window where the window's pixels allow, the controls on the box and over it drawn over them
// from their looks at a device scale of 1, and what Qt must repaint instead: what lies under
// those controls at other scales or where two of them overlap, and everything where nothing can
// be put past Qt.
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
    std::vector<QWidget*> controls_;  // the covers'
    std::vector<QRect> direct_, under_;
    ControlLooks looks_;
    QImage composed_;  // the image with the controls drawn over it where they are put
    QRect unpainted_;
};
