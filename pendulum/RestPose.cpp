/*
 * Sets up the form's pendulum, moves its weight to a chosen tempo and draws both at rest. FirstRun
 * fixes geometry and tempo, then ends in ShowAtRest, which needs the pivot and SliderRadius
 * already set. Both GetSldrTop overloads lead to ApplySliderTop, which brings radius, reach and
 * phase rate in line with the new SliderTop.
 */
#include <cmath>

#include "pendulum/ReadoutFormat.h"
#include "pendulum/TempoScale.h"
#include "platform/DecimalSeparator.h"
#include "platform/Raster.h"
#include "tap/NumberText.h"
#include "ui/PictureBox.h"
#include "ui/frmMetronom.h"

using tempo::WholePixel;

void frmMetronom::FirstRun() {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    setPalette(colors);
    setAutoFillBackground(true);
    RodColor = 0x787878;
    PivotX = PicMet->width() / 2.0;
    PivotY = 350;
    TipX = PivotX;
    TipY = 20;
    RodLength = PivotY - TipY;
    PhaseFactor = 36;
    MaxAngle = tempo::Pi / 7;
    TipSwing = std::sin(MaxAngle) * RodLength;
    SliderLeft = PivotX - PicSlider->width() / 2;
    SliderTop = 131;
    SliderRadius = PivotY - (SliderTop + PicSlider->height() / 2);
    SliderSwing = std::sin(MaxAngle) * SliderRadius;
    PicSlider->move(WholePixel(SliderLeft), WholePixel(SliderTop));
    PicSlider->Refresh();
    BpmPerPixel = 0.9166;
    BpmOffset = -0.05;
    ShowBpm(BpmOffset + SliderTop * BpmPerPixel);
    PhaseRate = SliderTop / 750000;
    ShowSliderTop();
    ShowAtRest();
}

void frmMetronom::GetSldrTop(double BPM) {
    // Without a matching top the old one stays, and the steps below run on it unchanged.
    if (const auto top = tempo::SliderTopForBpm(BPM)) SliderTop = *top;
    PicSlider->move(PicSlider->x(), WholePixel(SliderTop));
    ApplySliderTop();
}

void frmMetronom::GetSldrTop(const std::string& BPM) {
    // A text that holds no number fails the first comparison: nothing is changed.
    if (const auto number = tap::ReadNumber(BPM, platform::DecimalSeparator())) GetSldrTop(*number);
}

void frmMetronom::ApplySliderTop() {
    SliderRadius = PivotY - (SliderTop + PicSlider->height() / 2);
    SliderSwing = std::sin(MaxAngle) * SliderRadius;
    PhaseRate = SliderTop / 750000;
}

// Leaves the Refresh to the caller. After 119.6 a value of 120.4 prints nothing, as both round to
// 120.
void frmMetronom::PrintBpm(double value) {
    // The beat loop prints every pass; clearing and printing the same text again would only
    // cost time. The text depends on the rounded value alone.
    if (std::round(value) == bpmShown_) return;
    bpmShown_ = std::round(value);
    picBPM->Cls();
    picBPM->Print(QString::fromStdString(readout::Format000(value)));
}

void frmMetronom::ShowBpm(double value) {
    PrintBpm(value);
    picBPM->Refresh();
}

void frmMetronom::ShowSliderTop() {
    Picture3->Cls();
    Picture3->Print(QString::fromStdString(readout::NumberWithSign(SliderTop)) +
                    QStringLiteral(" SliderTop"));
    Picture3->Refresh();
}

// The line is drawn by exclusive-or, so a second call with the same ends, width and colour erases
// it: TipX and TipY must not change between the two.
void frmMetronom::ToggleRod() {
    PicMet->Changed(platform::XorLine(PicMet->Image(), QPointF(PivotX, PivotY),
                                      QPointF(TipX, TipY), PicMet->DrawWidth(), RodColor));
}

void frmMetronom::ShowAtRest() {
    // SwingLoop tests this after pumping events and then leaves its loop.
    IsStopped = kTrue;
    TipX = PivotX;
    TipY = 20;
    // Cleared before the toggle, which would erase a rod still standing there instead of drawing
    // it.
    PicMet->Cls();
    PicMet->SetDrawWidth(5);
    ToggleRod();
    SliderLeft = PivotX - PicSlider->width() / 2;
    // During a swing SliderTop holds the tilted weight's height; SliderRadius still carries the
    // tempo, so the upright top is recovered from it.
    SliderTop = PivotY - SliderRadius - PicSlider->height() / 2;
    PicSlider->show();
    PicSlider->move(WholePixel(SliderLeft), WholePixel(SliderTop));
    ShowSliderTop();
    PicMet->Refresh();
}
