#pragma once

#include <QPoint>
#include <QRect>
#include <span>

class QImage;
class QWindow;

namespace platform {

// Puts `areas` of `image` (32-bit RGB) straight onto `window`, the image's origin at `at` in the
// window, past Qt's backing store: the store keeps what it had, so Qt must repaint the area
// before it next shows it. Returns false, having put nothing, where this cannot be done: on a
// window system other than X11, on a scaled window, or where the window's pixels are not 32-bit
// xRGB.
bool PutOnWindow(QWindow* window, const QImage& image, std::span<const QRect> areas, QPoint at);

}  // namespace platform
