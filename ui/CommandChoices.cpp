#include <QComboBox>
#include <QTimer>

#include "pendulum/TempoScale.h"
#include "ui/PushCheck.h"
#include "ui/frmMetronom.h"

void frmMetronom::ChooseTempo(int bpm) {
    const std::optional<double> top = pendulum::SliderTopForBpm(bpm);
    if (!top) return;
    if (Running()) {
        // The tempo set, which STOP shows, at once; the swing's from its next beat.
        pendulum::PendulumState tempo = Pendulum;
        tempo.SliderTop = *top;
        pendulum::ApplySliderTop(tempo, Weight());
        Pendulum.SliderRadius = tempo.SliderRadius;
        Pendulum.SliderSwing = tempo.SliderSwing;
        Pendulum.PhaseRate = tempo.PhaseRate;
        chosenTempo_ = tempo;
    } else {
        // As a tap series' mean sets it.
        ShowBpm(bpm);
        GetSldrTop(bpm);
    }
    // Else the session's tempo would move the weight back.
    WeightMoved();
}

void frmMetronom::ChooseSound(const std::string& name) {
    Combo1->setEditText(QString::fromStdString(name));
}

bool frmMetronom::Running() const { return Check1->text() == QStringLiteral("STOP"); }

void frmMetronom::ChooseRunning(bool running) {
    const bool queued = chosenRunning_.has_value();
    chosenRunning_ = running;
    if (queued) return;
    QTimer::singleShot(0, this, [this] {
        const bool wanted = chosenRunning_.value_or(Running());
        chosenRunning_.reset();
        if (wanted != Running()) Check1_MouseUp(1, 0, 0, 0);
    });
}

void frmMetronom::ToggleRunning() { ChooseRunning(!chosenRunning_.value_or(Running())); }
