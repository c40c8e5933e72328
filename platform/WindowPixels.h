#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QImage;
class QWidget;
class QWindow;

namespace platform {

// Window pixels on a device at a scale: where they lie in device pixels, and those pixels row by
// row, each sampled as Qt's raster engine samples a scaled image. Kept between calls for the
// capacity.
struct DevicePixels {
    QRect area;  // empty where nothing lay in the image
    std::vector<std::uint32_t> pixels;
    std::vector<int> columns, rows;  // the image's column and row that each one shows
};

// The way to a window's pixels past Qt's backing store, chosen once for the window system the
// program runs on. Qt's store keeps what it had, so Qt must repaint an area put this way before
// it next shows it.
class WindowPixels {
  public:
    virtual ~WindowPixels() = default;

    // Puts `areas` of `image` (32-bit RGB, in window pixels) straight onto `window`, the image's
    // origin at `at` in the window, at the window's device scale, and then `device` as they are,
    // already in the window's device pixels. Returns false, having put nothing, where this window
    // cannot take them.
    virtual bool Put(QWindow& window, const QImage& image, std::span<const QRect> areas, QPoint at,
                     std::span<const DevicePixels> device) = 0;
};

// The device pixels that `area` of `image` covers, whole or in part, placed at `at` in a window
// at device scale `scale`.
void SampleScaled(const QImage& image, const QRect& area, QPoint at, double scale,
                  DevicePixels& to);

// Straight to the X server where the program talks to one whose windows take 32-bit xRGB
// pixels; null on other window systems, where Qt repaints.
std::unique_ptr<WindowPixels> DirectWindowPixels();

// Into the top-level `window`'s own backing store, flushed at once, on a window system whose
// store Qt draws as an image: the window system gets a pass's bands as damage in a flush of
// their own, no widget repaints, and the store holds them already. At a device scale between
// whole numbers it puts nothing, and Qt repaints.
std::unique_ptr<WindowPixels> StoreWindowPixels(QWidget& window);

// That, where the program is a Wayland client, which gets no way past Qt's store; null on other
// window systems.
std::unique_ptr<WindowPixels> WaylandWindowPixels(QWidget& window);

}  // namespace platform
