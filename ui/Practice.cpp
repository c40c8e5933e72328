#include <QLabel>
#include <algorithm>
#include <cmath>

#include "pendulum/Swing.h"
#include "pendulum/TempoScale.h"
#include "ui/frmMetronom.h"

bool frmMetronom::ChoosePractice(const practice::Choices& choices) {
    if (!practice::IsValid(choices)) return false;
    choices_ = choices;
    if (practice_) practice_->Choose(choices);
    KeepSettings();
    return true;
}

int frmMetronom::BpmSet() const {
    const auto bpm = static_cast<int>(std::lround(pendulum::ShownBpm(Pendulum)));
    return std::clamp(bpm, practice::kSlowestBpm, practice::kFastestBpm);
}

void frmMetronom::TakeBeat(const practice::Beat& beat, double instantMs, pendulum::Swing& swing) {
    if (beat.tempoBpm) {
        // The swing's own copy takes the new tempo; the window's state keeps the tempo set, to
        // which STOP brings the weight back.
        pendulum::PendulumState tempo = Pendulum;
        if (const auto top = pendulum::SliderTopForBpm(*beat.tempoBpm)) {
            tempo.SliderTop = *top;
            pendulum::ApplySliderTop(tempo, Weight());
            swing.ChangeTempoAtLastTick(tempo);
        }
    }
    ahead_[0] = ahead_[1];
    ahead_[1] = BeatAhead{instantMs, beat.inBar};
}

void frmMetronom::SwapLamps(double nowMs) {
    // The beat found is the one handed over whose crossing lies nearest; the one before it,
    // if left (a crossing lost in a stalled pass), is done with too.
    int inBar = 0;
    std::size_t nearest = ahead_.size();
    for (std::size_t i = 0; i < ahead_.size(); ++i)
        if (ahead_[i] &&
            (nearest == ahead_.size() ||
             std::abs(ahead_[i]->instantMs - nowMs) < std::abs(ahead_[nearest]->instantMs - nowMs)))
            nearest = i;
    if (nearest < ahead_.size()) {
        inBar = ahead_[nearest]->inBar;
        for (std::size_t i = 0; i <= nearest; ++i) ahead_[i].reset();
    }
    const bool leftRed = !Pendulum.LampToggle;
    const bool first = inBar == 1;
    Image1->setPixmap(leftRed || first ? PicRed->pixmap() : PicBlue->pixmap());
    Image2->setPixmap(!leftRed || first ? PicRed->pixmap() : PicBlue->pixmap());
    Pendulum.LampToggle = leftRed ? kTrue : kFalse;
}
