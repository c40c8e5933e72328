#include <QComboBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <cmath>
#include <limits>

#include "common/Pi.h"
#include "pendulum/BeatInstants.h"
#include "pendulum/ClockUnwrap.h"
#include "pendulum/CrossingDetector.h"
#include "sound/PlayWave.h"
#include "ui/PictureBox.h"
#include "ui/PushCheck.h"
#include "ui/SoundName.h"
#include "ui/frmMetronom.h"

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
        // A START that the pump of a running loop delivers (after a STOP in the same pump)
        // opens no second loop, which a burst of clicks would nest until the stack overflows:
        // the loop on the stack ends its run and begins a fresh one.
        if (swingOnStack_) {
            restartSwing_ = true;
            return;
        }
        const QScopedValueRollback onStack(swingOnStack_, true);
        do {
            restartSwing_ = false;
            SwingLoop();
        } while (restartSwing_);
    } else {
        SetStartStopLook(false);
        Image1->setPixmap(PicBlue->pixmap());
        Image2->setPixmap(PicRed->pixmap());
        LampToggle = kFalse;
        IsStopped = kTrue;
        restartSwing_ = false;
        sys_.StopTicks();
        ShowAtRest();
    }
}

void frmMetronom::PlayTick(double instantMs) {
    const std::string name = SoundName(*Combo1);
    sound::PlayWave(sys_, SoundFolder, name.empty() ? std::string("Klack") : name, instantMs);
}

// The pass order: sample and detect, hand over the next tick when it is due, draw, pump; then
// wait for the next frame and advance the phase, so that each frame is drawn from a phase
// just brought up to date. The first pass samples the phase 0 of the start.
void frmMetronom::SwingLoop() {
    pendulum::ClockUnwrap unwrap;
    // Every call is one reading of the clock.
    const auto clock = [&] { return unwrap(sys_.timeGetTime()); };
    IsStopped = kFalse;
    Phase = 0;
    pendulum::CrossingDetector beats(clock());
    double FrameTime = clock();
    double PhaseTime = FrameTime;  // the clock reading the phase was advanced to
    double MeasuredBpm = 0;
    DrawSwingStart();
    PicMet->SetDrawnPerFrame(true);
    const double anglePerMs = PhaseFactor * PhaseRate;
    // Each tick is handed over once: ahead of its crossing, or when the crossing is found if
    // the loop could not look ahead (a pump that stalled across it).
    const double halfBeat = common::Pi / 2 / anglePerMs;
    double TickInstant = -std::numeric_limits<double>::infinity();

    while (true) {
        ToggleRod();
        const double Sample = std::sin(Phase * PhaseFactor);
        const auto pass = beats.Next(Sample, clock);
        if (pass.BeatInterval) {
            // The tick's own instant comes from the phase, exact whatever time the pump took;
            // the interval leans on readings taken after it.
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
            if (*pass.BeatInterval != 0) MeasuredBpm = 60000 / *pass.BeatInterval;
            PrintBpm(MeasuredBpm);
        } else if (!pass.crossing) {
            PrintBpm(MeasuredBpm);
        }

        // From the second sign change on, the next one is a beat: its tick goes out as soon as
        // it falls within the output's lead.
        if (beats.CrossCount() >= 2) {
            const double next =
                pendulum::NextCrossingInstant(Phase * PhaseFactor, anglePerMs, PhaseTime);
            if (next - TickInstant > halfBeat && next - PhaseTime <= sys_.TickLeadMs()) {
                PlayTick(next);
                TickInstant = next;
            }
        }

        const pendulum::Pose pose = pendulum::SwingPose(*this, Sample, Weight());
        TipX = pose.TipX;
        TipY = pose.TipY;
        RestoreUnderSlider();
        SliderLeft = pose.SliderLeft;
        SliderTop = pose.SliderTop;
        SaveUnderSlider();
        ToggleRod();
        PaintSliderSprite();
        // Passes come once per frame: each shows its own.
        PicMet->ShowChanged();

        sys_.DoEvents();
        if (IsStopped) break;

        // A crossing pass does not wait.
        if (!pass.crossing) {
            const double WaitStart = clock();
            do sys_.WaitForNextFrame();
            while (clock() - WaitStart < 1);
        }
        const double Elapsed = clock() - FrameTime;
        PhaseTime = FrameTime + Elapsed;
        FrameTime = clock();
        Phase += PhaseRate * Elapsed;
        if (Phase > common::TwoPi) Phase -= common::TwoPi;
    }
    PicMet->SetDrawnPerFrame(false);
}
