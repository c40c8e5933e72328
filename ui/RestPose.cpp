/*
 * Puts the pendulum at rest and keeps the weight's control in step with Pendulum, which holds the
 * exact position; the control gets it rounded to whole pixels.
 */
#include "common/NumberText.h"
#include "common/WholePixel.h"
#include "pendulum/TempoScale.h"
#include "platform/DecimalSeparator.h"
#include "platform/Raster.h"
#include "ui/PictureBox.h"
#include "ui/frmMetronom.h"

using common::WholePixel;

pendulum::WeightSize frmMetronom::Weight() const {
    return {static_cast<double>(PicSlider->width()), static_cast<double>(PicSlider->height())};
}

void frmMetronom::FirstRun() {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    setPalette(colors);
    setAutoFillBackground(true);
    pendulum::LayOut(Pendulum, PicMet->width(), Weight());
    PicSlider->move(WholePixel(Pendulum.SliderLeft), WholePixel(Pendulum.SliderTop));
    PicSlider->Refresh();
    ShowBpm(pendulum::ShownBpm(Pendulum));
    ShowSliderTop();
    ShowAtRest();
}

void frmMetronom::GetSldrTop(double BPM) {
    // When the scale gives no top for this tempo, SliderTop stays as it was and the steps below
    // merely reapply it.
    if (const auto top = pendulum::SliderTopForBpm(BPM)) Pendulum.SliderTop = *top;
    PicSlider->move(PicSlider->x(), WholePixel(Pendulum.SliderTop));
    ApplySliderTop();
}

void frmMetronom::GetSldrTop(const std::string& BPM) {
    // A text that holds no number fails the first comparison: nothing is changed.
    if (const auto number = common::ReadNumber(BPM, platform::DecimalSeparator()))
        GetSldrTop(*number);
}

void frmMetronom::ApplySliderTop() { pendulum::ApplySliderTop(Pendulum, Weight()); }

void frmMetronom::ToggleRod() {
    // XOR drawing makes a second call with the same end points and width erase the rod, so pivot
    // and tip must not change between drawing and erasing.
    PicMet->Changed(platform::XorLine(PicMet->Image(), QPointF(Pendulum.PivotX, Pendulum.PivotY),
                                      QPointF(Pendulum.TipX, Pendulum.TipY), PicMet->DrawWidth(),
                                      Pendulum.RodColor));
}

void frmMetronom::ShowAtRest() {
    Pendulum.IsStopped = kTrue;
    pendulum::RestPose(Pendulum, Weight());
    // ToggleRod needs a face without a rod: one left from the swing would be cancelled or stay
    // behind as a second line.
    PicMet->Cls();
    PicMet->SetDrawWidth(5);
    ToggleRod();
    PicSlider->show();
    PicSlider->move(WholePixel(Pendulum.SliderLeft), WholePixel(Pendulum.SliderTop));
    ShowSliderTop();
    PicMet->Refresh();
}
