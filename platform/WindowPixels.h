#pragma once

#include <QPoint>
#include <QRect>
#include <memory>
#include <span>

class QImage;
class QWindow;

namespace platform {

// The way to a window's pixels past Qt's backing store, chosen once for the window system the
// program runs on. Qt's store keeps what it had, so Qt must repaint an area put this way before
// it next shows it.
class WindowPixels {
  public:
    virtual ~WindowPixels() = default;

    // Puts `areas` of `image` (32-bit RGB, in window pixels) straight onto `window`, the image's
    // origin at `at` in the window, at the window's device scale. Returns false, having put
    // nothing, where this window cannot take them.
    virtual bool Put(QWindow& window, const QImage& image, std::span<const QRect> areas,
                     QPoint at) = 0;
};

// Straight to the X server where the program talks to one whose windows take 32-bit xRGB
// pixels; null on other window systems, where Qt repaints.
std::unique_ptr<WindowPixels> DirectWindowPixels();

}  // namespace platform
