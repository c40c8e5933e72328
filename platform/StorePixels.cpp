#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/WindowPixels.h"

namespace platform {

namespace {

// A rectangle of device pixels at a whole-number `scale`, in the window's own pixels around it.
QRect WindowArea(const QRect& device, int scale) {
    const auto down = [scale](int v) { return v >= 0 ? v / scale : -((-v + scale - 1) / scale); };
    return QRect(QPoint(down(device.left()), down(device.top())),
                 QPoint(down(device.right()), down(device.bottom())));
}

// Into the window's own backing store, flushed at once: the window system gets the bands as
// damage in a commit of their own, and no widget repaints. Qt's store then holds them already.
class StorePixels final : public WindowPixels {
  public:
    explicit StorePixels(QWidget& window) : window_(&window) {}

    bool Put(QWindow& window, const QImage& image, std::span<const QRect> areas, QPoint at,
             std::span<const DevicePixels> device) override {
        QBackingStore* store = window_ ? window_->backingStore() : nullptr;
        const double ratio = window.devicePixelRatio();
        // Between whole numbers Qt's own sampling of an edge pixel may differ: Qt repaints.
        if (store == nullptr || store->window() != &window || !window.isExposed() ||
            image.format() != QImage::Format_RGB32 || ratio < 1 || ratio != std::floor(ratio))
            return false;
        const int scale = static_cast<int>(ratio);
        sampled_.resize(areas.size());
        QRegion region;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            SampleScaled(image, areas[i], at, ratio, sampled_[i]);
            if (!sampled_[i].area.isEmpty()) region += WindowArea(sampled_[i].area, scale);
        }
        for (const DevicePixels& pixels : device)
            if (!pixels.area.isEmpty()) region += WindowArea(pixels.area, scale);
        if (region.isEmpty()) return true;
        store->beginPaint(region);
        auto* target = dynamic_cast<QImage*>(store->paintDevice());
        const bool takes = target != nullptr && target->size() == window.size() * scale &&
                           (target->format() == QImage::Format_RGB32 ||
                            target->format() == QImage::Format_ARGB32 ||
                            target->format() == QImage::Format_ARGB32_Premultiplied);
        if (takes) {
            for (const DevicePixels& pixels : sampled_) Copy(pixels, *target);
            for (const DevicePixels& pixels : device) Copy(pixels, *target);
        }
        store->endPaint();
        if (takes) store->flush(region, &window);
        return takes;
    }

  private:
    // The opaque pixels as they are, on the store's rows. Written through its constant bits,
    // which never detach the store's image from the memory the window system reads.
    static void Copy(const DevicePixels& pixels, const QImage& target) {
        const QRect area = pixels.area & target.rect();
        if (area.isEmpty()) return;
        auto* bits = const_cast<uchar*>(target.constBits());
        const auto width = static_cast<std::size_t>(pixels.area.width());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const std::uint32_t* from = pixels.pixels.data() +
                                        static_cast<std::size_t>(y - pixels.area.top()) * width +
                                        static_cast<std::size_t>(area.left() - pixels.area.left());
            auto* to =
                reinterpret_cast<std::uint32_t*>(bits + y * target.bytesPerLine()) + area.left();
            std::copy(from, from + area.width(), to);
        }
    }

    QPointer<QWidget> window_;
    std::vector<DevicePixels> sampled_;  // kept for the capacity
};

}  // namespace

std::unique_ptr<WindowPixels> StoreWindowPixels(QWidget& window) {
    return std::make_unique<StorePixels>(window);
}

std::unique_ptr<WindowPixels> WaylandWindowPixels(QWidget& window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
    return StoreWindowPixels(window);
}

}  // namespace platform
