#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <limits>

#include "pendulum/BeatInstants.h"
#include "pendulum/LoopClock.h"
#include "pendulum/TempoScale.h"
#include "sound/PlayWave.h"
#include "ui/PictureBox.h"
#include "ui/PushCheck.h"
#include "ui/frmMetronom.h"

namespace {

int Sign(double value) { return (value > 0) - (value < 0); }

constexpr double kTwoPi = 2 * tempo::Pi;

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
        sys_.StartTicks();
        SwingLoop();
    } else {
        SetStartStopLook(false);
        Image1->setPixmap(PicBlue->pixmap());
        Image2->setPixmap(PicRed->pixmap());
        LampToggle = kFalse;
        IsStopped = kTrue;
        sys_.StopTicks();
        ShowAtRest();
    }
}

void frmMetronom::PlayTick(double instantMs) {
    const QString name = Combo1->currentText();
    PlayWave(sys_, name.isEmpty() ? std::string("Klack") : name.toLocal8Bit().toStdString(),
             instantMs);
}

// The pass order: sample and detect, hand over the next tick when it is due, draw, pump; then
// wait for the next frame and advance the phase, so that each frame is drawn from a phase
// just brought up to date. The first pass samples the phase 0 of the start.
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
    const double anglePerMs = PhaseFactor * PhaseRate;
    // Each tick is handed over once: ahead of its crossing, or when the crossing is found if
    // the loop could not look ahead (a pump that stalled across it).
    const double halfBeat = tempo::Pi / 2 / anglePerMs;
    double TickInstant = -std::numeric_limits<double>::infinity();

    while (true) {
        ToggleRod();
        const double Sample = std::sin(Phase * PhaseFactor);
        const bool crossing = Sign(Sample) != PrevSign;
        if (crossing) {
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
                // The tick's own instant comes from the phase, exact whatever time the pump
                // took; LastCrossTime leans on readings taken after it.
                const double CrossInstant =
                    pendulum::NearestCrossingInstant(Phase * PhaseFactor, anglePerMs, PhaseTime);
                if (CrossInstant - TickInstant > halfBeat) {
                    PlayTick(CrossInstant);
                    TickInstant = CrossInstant;
                }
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
            PrintBpm(MeasuredBpm);
        }

        // From the second sign change on, the next one is a beat: its tick goes out as soon as
        // it falls within the output's lead.
        if (CrossCount >= 2) {
            const double next =
                pendulum::NextCrossingInstant(Phase * PhaseFactor, anglePerMs, PhaseTime);
            if (next - TickInstant > halfBeat && next - PhaseTime <= sys_.TickLeadMs()) {
                PlayTick(next);
                TickInstant = next;
            }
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
        // Passes come once per frame: each shows its own.
        PicMet->ShowChanged();

        sys_.DoEvents();
        if (IsStopped) break;

        // A crossing pass does not wait.
        if (!crossing) {
            const double WaitStart = clock.Read();
            do sys_.WaitForNextFrame();
            while (clock.Read() - WaitStart < 1);
        }
        const double Elapsed = clock.Read() - FrameTime;
        PhaseTime = FrameTime + Elapsed;
        FrameTime = clock.Read();
        Phase += PhaseRate * Elapsed;
        if (Phase > kTwoPi) Phase -= kTwoPi;
    }
}
