#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

class QImage;

// How controls shown over a box look over the box's pixels, kept so that a loop drawing the box
// once per pass puts them past Qt where the pixels under them change, and Qt repaints nothing.
// A control is drawn by Qt over what lies under it; where it shows that through, its look over
// each pixel value seen there is learnt from Qt's own drawing of it. A look is forgotten as soon
// as Qt paints the control (or anything inside it) for its own reasons: state, focus, hover,
// text, so the screen never shows a stale control.
class ControlLooks : public QObject {
  public:
    // Writes `area` (in the box's coordinates) of `control`, which lies at `rect` of the box, as
    // Qt draws it over `image` (shown at `border` in the box), into `out` at the image's
    // coordinates. Only at a device scale of 1.
    void Compose(QWidget& control, const QRect& rect, const QImage& image, QPoint border,
                 const QRect& area, QImage& out);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static constexpr int kSeen = 4;  // the values under a pixel it keeps the look over
    struct Look {
        QPointer<QWidget> control;
        QRect rect;
        bool known = false;
        // Per pixel of the rect, row by row: what it shows over any value, or the values under it
        // last seen, with what it shows over each, newest in turn.
        std::vector<std::uint32_t> fixed;
        std::vector<std::uint8_t> seeThrough, seen, next;
        std::vector<std::uint32_t> under, over;  // kSeen per pixel
    };

    Look& Find(QWidget& control, const QRect& rect);
    // Qt's drawing of the look over `back`, the control's size.
    QImage Render(QWidget& control, QImage back);
    void Learn(Look& look, const QImage& image, QPoint border);
    // False where some pixel shows a value under it whose look is not known yet.
    static bool Known(const Look& look, const QImage& image, QPoint border, const QRect& area);

    std::vector<Look> looks_;
    bool rendering_ = false;
};
