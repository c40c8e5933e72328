#include "Face.h"

#include "Caption.h"
#include "Housing.h"
#include "Render.h"
#include "Screw.h"
#include "Wordmark.h"

#include "ui/LayoutQt.h"

namespace {

constexpr int kSamples = 4;  // per pixel and axis

// The line the pendulum hangs from, above its pivot. It runs behind the top bar, so only the
// parts above and below the bar show; its last pixel, at y 24, is where the still weight's upper
// stub meets it.
void PaintHangingLine(QImage& face) {
    const QRgb grey = qRgb(47, 48, 51);
    const int x = PivotPixel().x();
    for (int y = 3; y <= 7; ++y) face.setPixel(x, y, grey);
    for (int y = 15; y <= 24; ++y) face.setPixel(x, y, grey);
}

}  // namespace

QImage PaintFace() {
    QImage face =
        Render(layout::kClientSize.width, layout::kClientSize.height, kSamples, HousingAt);
    PaintHangingLine(face);
    PaintScrew(face);
    PaintCaption(face);
    PaintWordmark(face);
    return face;
}

QImage PivotPatch(const QImage& face) { return face.copy(ToQRect(layout::Picture5)); }
