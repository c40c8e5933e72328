#include <QComboBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <optional>
#include <utility>

#include "pendulum/Swing.h"
#include "pendulum/UnwrappedClock.h"
#include "sound/PlayWave.h"
#include "ui/MouseCodes.h"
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
        KeepSettings();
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
        Pendulum.LampToggle = kFalse;
        Pendulum.IsStopped = kTrue;
        restartSwing_ = false;
        sys_.StopTicks();
        if (platform::LinkSession* const link = linkJoined_ ? sys_.Link() : nullptr)
            ShareOurs(false, link->Now(LinkQuantum()).atMs);
        ShowAtRest();
    }
}

std::string frmMetronom::TickName() const {
    const std::string name = SoundName(*Combo1);
    return name.empty() ? std::string("Klack") : name;
}

void frmMetronom::PlayTick(const HandedTick& tick) {
    platform::TickVoicing voicing{tick.beat.tickGain, {}, tick.beat.bellGain};
    if (tick.beat.bellGain > 0) {
        // The user's own bell, and behind it the shipped one should the user's not decode.
        std::vector<std::string> bells = sound::FindSounds(BellFolders, "Glocke", 2);
        if (!bells.empty()) voicing.bellPath = std::move(bells[0]);
        if (bells.size() > 1) voicing.spareBellPath = std::move(bells[1]);
    }
    sound::PlayVoiced(sys_, SoundFolders, tick.name, tick.when, voicing);
}

// The pass order: sample and detect, tick, lamps, read-out, pose, draw, pump; then wait for the
// next refresh, and the next pass advances the phase first, so that each picture is drawn from a
// phase just brought up to date. The swing's arithmetic is the Swing's; the first pass samples
// the phase 0 of the start.
void frmMetronom::SwingLoop() {
    pendulum::UnwrappedClock unwrap;
    // Every call is one reading of the clock.
    const auto clock = [&] { return unwrap(sys_.timeGetTime()); };
    // Joined, the run swings on the session's beats, from the first bar line it can reach.
    platform::LinkSession* const link = linkJoined_ ? sys_.Link() : nullptr;
    const double quantum = LinkQuantum();
    // Reading the session first may move the weight to its tempo.
    const std::optional<double> firstBeat =
        link ? std::optional(FirstBeatOnSession(*link)) : std::nullopt;
    pendulum::Swing swing = firstBeat ? pendulum::Swing(Pendulum, Weight(), *firstBeat)
                                      : pendulum::Swing(Pendulum, Weight());
    const auto reading = [&] {
        pendulum::PassReading now{clock(), std::nullopt};
        if (const auto count = sys_.OutputFrameNow())
            now.output =
                pendulum::OutputFrame{count->stream, count->frame, count->framesPerMs, count->atMs};
        if (link) {
            const platform::SessionNow session = link->Now(quantum);
            if (FollowSession(session)) swing.MoveWeight(Pendulum);
            now.session = pendulum::SessionGrid{session.atMs, session.beat, session.bpm};
        }
        return now;
    };
    Pendulum.IsStopped = kFalse;
    Pendulum.Phase = 0;
    practice_.emplace(choices_, BpmSet());
    ahead_ = {};
    double MeasuredBpm = 0;
    // The tick handed over last, until its crossing: the loop reads the sound name after each
    // pump meanwhile, and a changed name hands the tick over again, so that it sounds at that
    // crossing wherever the player can still replace it.
    std::optional<HandedTick> handed;
    DrawSwingStart();
    PicMet->SetDrawnPerPass(true);

    while (true) {
        ToggleRod();
        // A tempo chosen from outside meanwhile: from the next beat on.
        if (chosenTempo_) {
            swing.ChangeTempo(*chosenTempo_);
            chosenTempo_.reset();
        }
        const pendulum::PassReading now = reading();
        const pendulum::Swing::Pass pass = swing.Next(now, sys_.TickLeadMs());
        Pendulum.Phase = pass.phase;
        if (pass.tick) {
            const practice::Beat beat = practice_->Next();
            TakeBeat(beat, pass.tick->instantMs, swing);
            // Joined, the trainer's step is the session's, from this tick's beat on.
            if (link && beat.tempoBpm)
                link->SetTempo(*beat.tempoBpm,
                               pendulum::OnSessionClock(pass.tick->instantMs, now.session->atMs,
                                                        now.systemMs));
            handed.reset();
            if (beat.sounds) {
                handed = HandedTick{
                    {pass.tick->instantMs, pass.tick->stream, pass.tick->frame}, beat, TickName()};
                PlayTick(*handed);
            }
        }
        if (pass.beatInterval) {
            SwapLamps(now.systemMs);
            // A zero interval would divide by zero: the last tempo stays.
            if (*pass.beatInterval != 0) MeasuredBpm = 60000 / *pass.beatInterval;
            PrintBpm(MeasuredBpm);
        } else if (!pass.crossing) {
            PrintBpm(MeasuredBpm);
        }

        Pendulum.TipX = pass.pose.TipX;
        Pendulum.TipY = pass.pose.TipY;
        RestoreUnderSlider();
        Pendulum.SliderLeft = pass.pose.SliderLeft;
        Pendulum.SliderTop = pass.pose.SliderTop;
        SaveUnderSlider();
        ToggleRod();
        PaintSliderSprite();
        // Passes come once per refresh: each shows its own.
        PicMet->ShowChanged();

        sys_.DoEvents();
        // A peer's STOP, shared: ours.
        if (std::exchange(sessionStopped_, false) && !Pendulum.IsStopped)
            Check1_MouseUp(mouse::kLeftButton, 0, 0, 0);
        if (Pendulum.IsStopped) break;
        // A name typed or picked in this pump goes over at once, not a refresh later.
        if (handed && clock() < handed->when.instantMs) {
            if (std::string name = TickName(); name != handed->name) {
                handed->name = std::move(name);
                PlayTick(*handed);
            }
        }

        // A crossing pass does not wait. Until the phase has first moved (the second sign
        // change), a pass waits only for the clock's next millisecond, not the next refresh:
        // the first beat interval is measured from that reading, just after START.
        if (!pass.crossing) {
            const double WaitStart = clock();
            do {
                // On a session's grid the rod may stand for most of a bar first: no need.
                if (swing.CrossCount() < 2 && !link)
                    sys_.WaitForNextMillisecond();
                else
                    sys_.WaitForNextRefresh();
            } while (clock() - WaitStart < 1);
        }
    }
    PicMet->SetDrawnPerPass(false);
    practice_.reset();
}
