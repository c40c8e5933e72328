#include "common/WholePixel.h"
#include "platform/Raster.h"
#include "ui/PictureBox.h"
#include "ui/frmMetronom.h"

using common::WholePixel;
using platform::BitBlt;
using platform::RasterOp;

// The running weight is painted into the face with a mask; the face under it is kept in a
// save-under buffer, so restoring it leaves no trace and the face picture is never redrawn.

void frmMetronom::SaveUnderSlider() {
    QImage& back = PicSwingBack->Image();
    BitBlt(back, 0, 0, back.width(), back.height(), PicMet->Image(),
           WholePixel(Pendulum.SliderLeft), WholePixel(Pendulum.SliderTop), RasterOp::SRCCOPY);
}

void frmMetronom::RestoreUnderSlider() {
    const QImage& back = PicSwingBack->Image();
    const QRect square(WholePixel(Pendulum.SliderLeft), WholePixel(Pendulum.SliderTop),
                       back.width(), back.height());
    BitBlt(PicMet->Image(), square.x(), square.y(), square.width(), square.height(), back, 0, 0,
           RasterOp::SRCCOPY);
    PicMet->Changed(square);
}

void frmMetronom::PaintSliderSprite() {
    const QImage& mask = PicSwingMask->Image();
    const QImage& sprite = PicSwingSlider->Image();
    const QRect square(WholePixel(Pendulum.SliderLeft), WholePixel(Pendulum.SliderTop),
                       mask.width(), mask.height());
    BitBlt(PicMet->Image(), square.x(), square.y(), mask.width(), mask.height(), mask, 0, 0,
           RasterOp::SRCAND);
    BitBlt(PicMet->Image(), square.x(), square.y(), sprite.width(), sprite.height(), sprite, 0, 0,
           RasterOp::SRCPAINT);
    PicMet->Changed(square);
}

void frmMetronom::DrawSwingStart() {
    PicSlider->hide();
    ToggleRod();  // the buffer must hold the bare face, without the rod
    SaveUnderSlider();
    ToggleRod();
    PaintSliderSprite();
    PicMet->Refresh();
}
