#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "app/Environment.h"
#include "pendulum/LoopClock.h"
#include "sound/PlayWave.h"
#include "ui/PictureBox.h"
#include "ui/PushCheck.h"
#include "ui/SoundName.h"
#include "ui/frmMetronom.h"

namespace {

int Sign(double value) { return (value > 0) - (value < 0); }

constexpr double kTwoPi = 6.28318530717958;
constexpr double kPi = kTwoPi / 2;

}  // namespace

void frmMetronom::SetStartStopLook(bool running) {
    Check1->SetColors(running ? Qt::red : Qt::black, running ? Qt::white : Qt::yellow);
    Check1->setText(running ? QStringLiteral("STOP") : QStringLiteral("START"));
    Tap->setEnabled(!running);
}

void frmMetronom::Check1_MouseUp(int, int, int, int) {
    Check1->SetValue(false);
    dummy->setFocus();
    if (Check1->text() == QStringLiteral("START")) {
        SetStartStopLook(true);
        ResetTapSeries();
        SwingLoop();
    } else {
        SetStartStopLook(false);
        Image1->setPixmap(PicBlue->pixmap());
        Image2->setPixmap(PicRed->pixmap());
        LampToggle = kFalse;
        IsStopped = kTrue;
        ShowAtRest();
    }
}

void frmMetronom::SwingLoop() {
    LoopClock clock(sys_);
    IsStopped = kFalse;
    Phase = 0;
    int PrevSign = 1;
    double LastCrossTime = clock.Read();
    double FrameTime = clock.Read();
    double PhaseTime = FrameTime;  // the clock reading the phase was advanced to
    int CrossCount = 0;
    double MeasuredBpm = 0;
    DrawSwingStart();
    double PrevSample = std::sin(Phase * PhaseFactor);
    double PrevSinceCross = 0;
    const double halfWidth = PicSlider->width() / 2;
    const double halfHeight = PicSlider->height() / 2;

    do {
        ToggleRod();
        const double Sample = std::sin(Phase * PhaseFactor);
        if (Sign(Sample) != PrevSign) {
            CrossCount = std::min(CrossCount + 1, 3);
            PrevSign = Sign(Sample);
            const double SinceCross = clock.Read() - LastCrossTime;
            LastCrossTime = clock.Read();
            if (CrossCount > 2 && SinceCross != 0) {
                const double Slope = Sample - PrevSample != 0
                                         ? (SinceCross - PrevSinceCross) / (Sample - PrevSample)
                                         : 0;
                const double BeatInterval = SinceCross - Sample * Slope;
                // Back from the reading to the interpolated instant of the zero crossing.
                LastCrossTime -= SinceCross - BeatInterval;
                // The tick's own instant comes from the phase, which is exact whatever time
                // the pump took: LastCrossTime leans on readings taken after the pump, a
                // millisecond off when a slow repaint ran past a millisecond boundary.
                const double PastCross = std::remainder(Phase * PhaseFactor, kPi);
                const double CrossInstant = PhaseTime - PastCross / (PhaseFactor * PhaseRate);
                const std::string name = SoundName(*Combo1);
                sound::PlayWave(sys_, AppPath, name.empty() ? std::string("Klack") : name,
                                CrossInstant);
                const bool leftRed = !LampToggle;
                Image1->setPixmap(leftRed ? PicRed->pixmap() : PicBlue->pixmap());
                Image2->setPixmap(leftRed ? PicBlue->pixmap() : PicRed->pixmap());
                LampToggle = leftRed ? kTrue : kFalse;
                // A zero interval would divide by zero: the last tempo stays.
                if (BeatInterval != 0) MeasuredBpm = 60000 / BeatInterval;
                PrintBpm(MeasuredBpm);
            }
        } else {
            PrevSinceCross = clock.Read() - LastCrossTime;
            PrevSample = Sample;
            const double WaitStart = clock.Read();
            while (clock.Read() - WaitStart < 1) sys_.WaitForNextMillisecond();
            PrintBpm(MeasuredBpm);
        }

        TipX = PivotX + Sample * TipSwing;
        TipY = PivotY - std::sqrt(RodLength * RodLength - (TipX - PivotX) * (TipX - PivotX));
        RestoreUnderSlider();
        const double SliderCentreX = PivotX + Sample * SliderSwing;
        SliderLeft = SliderCentreX - halfWidth;
        const double SliderCentreY =
            PivotY - std::sqrt(SliderRadius * SliderRadius -
                               (SliderCentreX - PivotX) * (SliderCentreX - PivotX));
        SliderTop = SliderCentreY - halfHeight;
        SaveUnderSlider();
        ToggleRod();
        PaintSliderSprite();

        const double Elapsed = clock.Read() - FrameTime;
        PhaseTime = FrameTime + Elapsed;
        FrameTime = clock.Read();
        Phase += PhaseRate * Elapsed;
        if (Phase > kTwoPi) Phase -= kTwoPi;

        sys_.DoEvents();
    } while (!IsStopped);
}
