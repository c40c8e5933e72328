#include "common/WholePixel.h"
#include "pendulum/TempoScale.h"
#include "ui/MouseCodes.h"
#include "ui/PictureBox.h"
#include "ui/frmMetronom.h"

void frmMetronom::PicSlider_MouseDown(int /*Button*/, int /*Shift*/, int /*x*/, int y) {
    if (!Pendulum.IsStopped) return;
    Pendulum.SliderGrabY = y;
}

void frmMetronom::PicSlider_MouseMove(int Button, int /*Shift*/, int /*x*/, int y) {
    // Only the left button alone drags the weight.
    if (!Pendulum.IsStopped || Button != mouse::kLeftButton) return;
    // y is measured from the weight's top as it is now, so the weight keeps the grip point.
    const double top = Pendulum.SliderTop + (y - Pendulum.SliderGrabY);
    // Past a limit the move is dropped whole rather than clamped.
    if (top < pendulum::kSlowestTop || top > pendulum::kFastestTop) return;
    Pendulum.SliderTop = top;
    PicSlider->move(PicSlider->x(), common::WholePixel(Pendulum.SliderTop));
    PicSlider->Refresh();
    ShowBpm(pendulum::ShownBpm(Pendulum));
    ShowSliderTop();
    ApplySliderTop();
    WeightMoved();
}
