#include <QComboBox>
#include <QTimer>

#include "pendulum/TempoScale.h"
#include "ui/PushCheck.h"
#include "ui/frmMetronom.h"

void frmMetronom::ChooseTempo(int bpm) {
    const std::optional<double> top = pendulum::SliderTopForBpm(bpm);
    if (!top) return;
    if (Running()) {
        chosenTop_ = top;
        return;
    }
    // As a tap series' mean sets it.
    ShowBpm(bpm);
    GetSldrTop(bpm);
}

void frmMetronom::TakeChosenTempo(pendulum::Swing& swing, std::optional<double>& asked) {
    if (!chosenTop_ || chosenTop_ == asked) return;
    pendulum::PendulumState next = Pendulum;
    next.SliderTop = *chosenTop_;
    pendulum::ApplySliderTop(next, Weight());
    swing.ChangeTempo(next);
    asked = chosenTop_;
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
