#include "common/WholePixel.h"
#include "pendulum/TempoScale.h"
#include "ui/MouseCodes.h"
#include "ui/PictureBox.h"
#include "ui/frmMetronom.h"

void frmMetronom::PicSlider_MouseDown(int /*Button*/, int /*Shift*/, int /*x*/, int y) {
    if (!IsStopped) return;
    SliderGrabY = y;
}

void frmMetronom::PicSlider_MouseMove(int Button, int /*Shift*/, int /*x*/, int y) {
    // Only the left button alone drags the weight.
    if (!IsStopped || Button != mouse::kLeftButton) return;
    // y is measured from the weight's top as it is now, so the weight keeps the grip point.
    const double top = SliderTop + (y - SliderGrabY);
    // Past a limit the move is dropped whole rather than clamped.
    if (top < pendulum::kSlowestTop || top > pendulum::kFastestTop) return;
    SliderTop = top;
    PicSlider->move(PicSlider->x(), common::WholePixel(SliderTop));
    PicSlider->Refresh();
    ShowBpm(pendulum::ShownBpm(*this));
    ShowSliderTop();
    ApplySliderTop();
}
