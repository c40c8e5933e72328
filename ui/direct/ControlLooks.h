#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

class QImage;
namespace platform {
struct DevicePixels;
}

// How controls shown over a box look over the box's pixels, kept so that a loop drawing the box
// once per pass puts them past Qt where the pixels under them change, and Qt repaints nothing.
// A look is kept in the window's device pixels, as Qt paints the control at the window's device
// scale. A control is drawn by Qt over what lies under it; where it shows that through, its look
// over each pixel value seen there is learnt from Qt's own drawing of it. A look is forgotten as
// soon as Qt paints the control (or anything inside it) for its own reasons: state, focus, hover,
// text, so the screen never shows a stale control.
class ControlLooks : public QObject {
  public:
    // Draws `control`, which lies at `rect` of `image` (the image's coordinates), over `device`:
    // the image's device pixels somewhere around it, the image's origin at `at` in a window at
    // device scale `scale`, so that they show what Qt paints there. False, having drawn nothing,
    // where the look cannot be kept at this place and scale or `device` reaches past it.
    bool Compose(QWidget& control, const QRect& rect, const QImage& image, QPoint at, double scale,
                 platform::DevicePixels& device);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static constexpr int kSeen = 4;  // the values under a pixel it keeps the look over
    struct Look {
        QPointer<QWidget> control;
        // Where it was taken: the control in the image, the image in the window, the scale.
        QRect rect;
        QPoint at;
        double scale = 0;
        QRect area;     // the window's device pixels it holds
        QPoint offset;  // where the control lies in the area, in window pixels
        bool known = false;
        // Per pixel of the area, row by row: what it shows over any value, or the values under
        // it last seen, with what it shows over each, newest in turn.
        std::vector<std::uint32_t> fixed;
        std::vector<std::uint8_t> seeThrough, seen, next;
        std::vector<std::uint32_t> under, over;  // kSeen per pixel
    };

    Look* Find(QWidget& control, const QRect& rect, QPoint at, double scale);
    // Qt's drawing of the look over `back`, the area's size.
    QImage Render(const Look& look, QImage back);
    void Learn(Look& look, const QImage& image);
    // False where some pixel shows a value under it whose look is not known yet.
    static bool Known(const Look& look, const platform::DevicePixels& device);

    std::vector<Look> looks_;
    bool rendering_ = false;
};
