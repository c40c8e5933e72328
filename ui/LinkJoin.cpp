#include <QTimer>
#include <algorithm>
#include <cmath>

#include "common/WholePixel.h"
#include "pendulum/SessionBeats.h"
#include "ui/MouseCodes.h"
#include "ui/PictureBox.h"
#include "ui/PushCheck.h"
#include "ui/frmMetronom.h"

namespace {
// How often a standing metronome looks at the session: a peer's tempo shows within this.
constexpr int kLookMs = 100;
constexpr double kMsPerMinute = 60000;
}  // namespace

bool frmMetronom::JoinLink(bool join) {
    if (join == linkJoined_) return true;
    platform::LinkSession* const link = sys_.Link();
    if (!link) return false;
    link->Join(join);
    linkJoined_ = join;
    link->ShareStartStop(shareStartStop_);
    if (join) {
        if (!linkLook_) {
            linkLook_ = new QTimer(this);
            linkLook_->setInterval(kLookMs);
            connect(linkLook_, &QTimer::timeout, this, &frmMetronom::LookAtSession);
        }
        // The session's tempo, where a peer set one, moves the weight; where we are the first,
        // the weight's sets it.
        const platform::SessionNow now = link->Now(LinkQuantum());
        if (now.peers == 0) link->SetTempo(RestWeightBpm(), now.atMs);
        linkLook_->start();
    } else {
        linkLook_->stop();
    }
    sessionBpm_ = std::nan("");
    linkPeers_ = -1;
    if (join) LookAtSession();
    emit LinkStatusChanged(LinkStatus());
    return true;
}

double frmMetronom::LinkQuantum() const {
    // With bars off, the 4 beats that Link's programs take for a bar.
    return choices_.beatsPerBar > 0 ? choices_.beatsPerBar : 4;
}

double frmMetronom::RestWeightBpm() const {
    // While the pendulum swings, SliderTop is the swinging weight's: the rest top follows from
    // the radius.
    pendulum::PendulumState rest = Pendulum;
    pendulum::RestPose(rest, Weight());
    return pendulum::WeightBpm(rest);
}

QString frmMetronom::LinkStatus() const {
    if (!linkJoined_) return QStringLiteral("Link");
    QString text = linkPeers_ == 1 ? QStringLiteral("Link: 1 Peer")
                                   : QStringLiteral("Link: %1 Peers").arg(std::max(linkPeers_, 0));
    // A session tempo outside the rod's range swings at half or twice it: say so.
    const double swung = pendulum::SwingBpm(sessionBpm_);
    if (std::isfinite(sessionBpm_) && swung != sessionBpm_)
        text += QStringLiteral(", %1 BPM, Pendel %2")
                    .arg(QString::number(sessionBpm_, 'g', 6), QString::number(swung, 'g', 6));
    return text;
}

void frmMetronom::LookAtSession() {
    platform::LinkSession* const link = linkJoined_ ? sys_.Link() : nullptr;
    // While the pendulum swings, the beat loop follows the session every pass.
    if (!link || !Pendulum.IsStopped) return;
    FollowSession(link->Now(LinkQuantum()));
    // A peer's START: ours, as if pressed.
    if (shareStartStop_ && sessionPlaying_ && Check1->text() == QStringLiteral("START"))
        Check1_MouseUp(mouse::kLeftButton, 0, 0, 0);
}

bool frmMetronom::FollowSession(const platform::SessionNow& now) {
    bool moved = false;
    if (now.bpm > 0 && now.bpm != sessionBpm_) {
        sessionBpm_ = now.bpm;
        const double swung = pendulum::SwingBpm(now.bpm);
        // The weight stays where it shows the tempo already: two tops can show one number,
        // and a peer's tempo comes back from the session a little off the whole one it was.
        if (RestWeightBpm() != std::round(swung)) {
            const double top = pendulum::NearestSliderTop(swung);
            const double moving = Pendulum.SliderTop;
            Pendulum.SliderTop = top;
            ApplySliderTop();
            moved = true;
            if (Pendulum.IsStopped) {
                PicSlider->move(PicSlider->x(), common::WholePixel(top));
                ShowSliderTop();
            } else {
                // The swing's weight image keeps its place; the rest top follows from the radius.
                Pendulum.SliderTop = moving;
            }
        }
        if (Pendulum.IsStopped) ShowBpm(swung);
        emit LinkStatusChanged(LinkStatus());
    }
    if (shareStartStop_ && now.playing != sessionPlaying_) {
        sessionPlaying_ = now.playing;
        // A peer's STOP ends the swing after the pass that reads it.
        if (!now.playing && !Pendulum.IsStopped) sessionStopped_ = true;
    }
    if (now.peers != linkPeers_) {
        linkPeers_ = now.peers;
        emit LinkStatusChanged(LinkStatus());
    }
    return moved;
}

void frmMetronom::WeightMoved() {
    if (!linkJoined_) return;
    if (platform::LinkSession* const link = sys_.Link()) {
        const double bpm = RestWeightBpm();
        link->SetTempo(bpm, link->Now(LinkQuantum()).atMs);
        // Our own tempo comes back from the session: the weight stays.
        sessionBpm_ = bpm;
        emit LinkStatusChanged(LinkStatus());
    }
}

double frmMetronom::FirstBeatOnSession(platform::LinkSession& link) {
    const double quantum = LinkQuantum();
    const platform::SessionNow now = link.Now(quantum);
    FollowSession(now);
    const double perSwing = now.bpm / pendulum::SwingBpm(now.bpm);
    const double bar = pendulum::FirstBarLine(now.beat, quantum, perSwing);
    // Alone, the run starts at once, as without a session, and the session's bar line moves to
    // its first tick, one swing beat from now; with peers the run waits for their bar line.
    const double firstMs = now.peers == 0 ? now.atMs + perSwing * kMsPerMinute / now.bpm
                                          : pendulum::MsAt({now.atMs, now.beat, now.bpm}, bar);
    if (now.peers == 0) link.PlaceBeat(bar, firstMs, quantum);
    ShareOurs(true, firstMs);
    return bar;
}

void frmMetronom::ShareStartStop(bool share) {
    shareStartStop_ = share;
    if (platform::LinkSession* const link = linkJoined_ ? sys_.Link() : nullptr) {
        link->ShareStartStop(share);
        sessionPlaying_ = link->Now(LinkQuantum()).playing;
    }
}

void frmMetronom::ShareOurs(bool playing, double atMs) {
    // A START that follows the session's leaves its start where it is.
    if (!shareStartStop_ || !linkJoined_ || playing == sessionPlaying_) return;
    if (platform::LinkSession* const link = sys_.Link()) {
        link->SetPlaying(playing, atMs);
        sessionPlaying_ = playing;
    }
}
