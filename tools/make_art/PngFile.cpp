#include "PngFile.h"

#include <QImageWriter>

bool SavePng(const QImage& image, const QString& path) {
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage rgb = image.convertToFormat(format);
    // Rebuilt from the bare pixels: no text, gamma or colour space comes along, and the
    // resolution does not depend on the screen the generator happens to run on.
    QImage plain =
        QImage(rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine(), format).copy();
    constexpr int kDotsPerMeter = 3780;  // 96 dpi
    plain.setDotsPerMeterX(kDotsPerMeter);
    plain.setDotsPerMeterY(kDotsPerMeter);
    QImageWriter writer(path, "png");
    return writer.write(plain);
}
