#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <cmath>

#include "FakeLinkSession.h"
#include "SwingLoopFixture.h"
#include "platform/LinkSession.h"

namespace {

// The session's clock runs a fraction of a millisecond ahead of the loop's whole ms.
constexpr double kFraction = 0.25;

class LinkJoin : public SwingLoop {
  protected:
    void SetUp() override {
        SwingLoop::SetUp();
        sys.now = 5000;
        sys.link = &session;
    }
    // Lets the window look at the session, as it does every 100 ms while it stands.
    void Look() { QTest::qWait(250); }
    double SliderTop() const { return window->Pendulum.SliderTop; }

    FakeLinkSession session{[this] { return sys.now + kFraction; }};
};

TEST(LinkJoinWithout, ABuildWithoutLinkJoinsNothing) {
    FakeServices sys;
    frmMetronom window(sys);
    window.FirstRun();
    EXPECT_FALSE(window.JoinLink(true));
    EXPECT_FALSE(window.LinkJoined());
    EXPECT_EQ(window.LinkStatus(), QStringLiteral("Link"));
}

// Alone in the session, the weight's tempo becomes the session's; leaving keeps the weight.
TEST_F(LinkJoin, AloneTheWeightSetsTheSessionsTempo) {
    ASSERT_TRUE(window->JoinLink(true));
    EXPECT_TRUE(session.joined);
    ASSERT_EQ(session.tempos.size(), 1u);
    EXPECT_EQ(session.tempos[0], 120);
    EXPECT_EQ(window->LinkStatus(), QStringLiteral("Link: 0 Peers"));
    EXPECT_TRUE(window->JoinLink(false));
    EXPECT_FALSE(session.joined);
    EXPECT_EQ(SliderTop(), 131);
    EXPECT_EQ(window->LinkStatus(), QStringLiteral("Link"));
}

// A peer's tempo moves the weight to the nearest position and shows on the read-out; one the
// rod cannot reach is halved, and the status says so.
TEST_F(LinkJoin, APeersTempoMovesTheWeight) {
    session.peers = 1;
    ASSERT_TRUE(window->JoinLink(true));
    EXPECT_TRUE(session.tempos.empty());  // a peer's session keeps its tempo
    session.PeerTempo(100);
    Look();
    EXPECT_EQ(SliderTop(), 109);
    EXPECT_EQ(window->PicSlider->y(), 109);
    EXPECT_TRUE(ReadoutShows("100"));
    EXPECT_EQ(window->LinkStatus(), QStringLiteral("Link: 1 Peer"));

    session.PeerTempo(300);
    session.peers = 2;
    Look();
    EXPECT_EQ(SliderTop(), 164);
    EXPECT_TRUE(ReadoutShows("150"));
    EXPECT_EQ(window->LinkStatus(), QStringLiteral("Link: 2 Peers, 300 BPM, Pendel 150"));
    EXPECT_TRUE(session.tempos.empty());  // following the session sends nothing back
}

// A drag of the weight sets the tempo its read-out shows for everyone.
TEST_F(LinkJoin, DraggingTheWeightSetsTheSessionsTempo) {
    session.peers = 1;
    ASSERT_TRUE(window->JoinLink(true));
    Look();
    const int grip = 16;
    QTest::mousePress(window->PicSlider, Qt::LeftButton, {}, QPoint(16, grip));
    QTest::mouseMove(window->PicSlider, QPoint(16, grip + 33));
    QTest::mouseRelease(window->PicSlider, Qt::LeftButton, {}, QPoint(16, grip + 33));
    EXPECT_EQ(SliderTop(), 164);
    ASSERT_FALSE(session.tempos.empty());
    EXPECT_EQ(session.tempos.back(), 150);  // 150.27 shown as 150
    Look();
    EXPECT_EQ(SliderTop(), 164);   // the session's answer leaves it there
    session.PeerTempo(149.99995);  // as Link's microseconds a beat bring it back
    Look();
    EXPECT_EQ(SliderTop(), 164);
    session.PeerTempo(120.5);
    Look();
    EXPECT_EQ(SliderTop(), 131);           // 120.02 is nearer than 120.94
    EXPECT_EQ(session.tempos.size(), 1u);  // the drag's alone
}

// With peers, START waits for the session's next bar line a beat away: the rod stands until a
// beat before it, the first tick falls on it and every next one on the next beat.
TEST_F(LinkJoin, WithPeersStartLandsOnTheNextBarLine) {
    session.peers = 1;
    ASSERT_TRUE(window->JoinLink(true));
    session.PeerTempo(120);
    sys.leadMs = 100;
    const double startBeat = session.BeatAt(sys.now + kFraction);  // 0.3
    const double bar = std::ceil((startBeat + 1) / 4) * 4;         // 4
    bool stoodStill = true;
    Run([&] {
        if (sys.now + kFraction < session.MsAt(bar - 1) &&
            window->Pendulum.TipX != window->Pendulum.PivotX)
            stoodStill = false;
        if (sys.played.size() >= 4) Stop();
    });
    EXPECT_TRUE(stoodStill);
    ASSERT_GE(sys.played.size(), 4u);
    EXPECT_TRUE(session.placed.empty());
    for (std::size_t k = 0; k < sys.played.size(); ++k)
        EXPECT_NEAR(sys.played[k].instantMs, session.MsAt(bar + static_cast<double>(k)), 1e-9) << k;
}

// Alone, START starts at once as without a session, and the session's bar line moves to the
// first tick, one beat later.
TEST_F(LinkJoin, AloneStartMovesTheBarLineToTheFirstTick) {
    ASSERT_TRUE(window->JoinLink(true));
    sys.leadMs = 100;
    const double startMs = sys.now + kFraction;
    const double beatMs = 500;  // 120 from the weight
    RunBeats(3);
    ASSERT_EQ(session.placed.size(), 1u);
    EXPECT_NEAR(session.placed[0].atMs, startMs + beatMs, 1e-9);
    EXPECT_EQ(std::fmod(session.placed[0].beat, 4), 0);
    EXPECT_EQ(session.placed[0].quantum, 4);
    ASSERT_GE(sys.played.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(sys.played[k].instantMs, startMs + beatMs * static_cast<double>(k + 1), 1e-9);
}

// A peer's tempo while the pendulum swings: the weight moves to it, the ticks follow the
// session's beats at the new tempo, and STOP leaves the weight at the new place.
TEST_F(LinkJoin, APeersTempoWhileSwingingMovesTheWeightAndTheBeats) {
    session.peers = 1;
    ASSERT_TRUE(window->JoinLink(true));
    sys.leadMs = 100;
    bool changed = false;
    double changeMs = 0;
    Run([&] {
        if (!changed && sys.played.size() == 2) {
            session.PeerTempo(90);
            changeMs = sys.now + kFraction;
            changed = true;
        }
        if (sys.played.size() >= 6) Stop();
    });
    ASSERT_GE(sys.played.size(), 6u);
    for (std::size_t k = 3; k < sys.played.size(); ++k) {
        const double beat = session.BeatAt(sys.played[k].instantMs);
        EXPECT_NEAR(beat, std::round(beat), 1e-9) << k;
        EXPECT_NEAR(sys.played[k].instantMs - sys.played[k - 1].instantMs, 60000.0 / 90, 1e-6);
    }
    EXPECT_GT(sys.played[3].instantMs, changeMs);
    EXPECT_EQ(SliderTop(), 98);  // 90 / 0.9166
    EXPECT_EQ(window->PicSlider->y(), 98);
}

// Shared START and STOP: ours set the session's state, the first tick's bar line as the start;
// a peer's START starts the pendulum and a peer's STOP stops it. Not shared, neither.
TEST_F(LinkJoin, SharedStartAndStopGoBothWays) {
    session.peers = 1;
    ASSERT_TRUE(window->JoinLink(true));
    window->ShareStartStop(true);
    EXPECT_TRUE(session.sharesStartStop);
    const double bar = std::ceil((session.BeatAt(sys.now + kFraction) + 1) / 4) * 4;
    RunBeats(2);
    ASSERT_EQ(session.playingSet.size(), 2u);
    EXPECT_TRUE(session.playingSet[0].first);
    EXPECT_NEAR(session.playingSet[0].second, session.MsAt(bar), 1e-9);
    EXPECT_FALSE(session.playingSet[1].first);

    // A peer's START, then its STOP after two beats.
    sys.onPump = [this] {
        if (sys.played.size() >= 2) session.playing = false;
        // Without it the pendulum would swing on for ever.
        if (sys.pumps > 100000) Stop();
    };
    sys.played.clear();
    session.playing = true;
    Look();
    sys.onPump = nullptr;
    EXPECT_EQ(window->Pendulum.IsStopped, kTrue);
    EXPECT_EQ(window->Check1->text(), QStringLiteral("START"));
    EXPECT_GE(sys.played.size(), 2u);
    EXPECT_LT(sys.pumps, 100000);
    EXPECT_EQ(session.playingSet.size(), 2u);  // neither echoed back

    // Not shared: a peer's START does nothing.
    window->ShareStartStop(false);
    session.playing = true;
    sys.played.clear();
    Look();
    EXPECT_TRUE(sys.played.empty());
    EXPECT_EQ(window->Check1->text(), QStringLiteral("START"));
}

// With bars on, the session's bar is the menu's: a run's first tick, the bar's first with its
// bell, falls on a multiple of the beats per bar.
TEST_F(LinkJoin, TheBarsBeatsAreTheSessionsQuantum) {
    session.peers = 1;
    ASSERT_TRUE(window->JoinLink(true));
    const std::string bell = AppPath + "Glocke.wav";
    QFile file(QString::fromStdString(bell));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    window->BellFolders = {AppPath};
    practice::Choices choices;
    choices.beatsPerBar = 3;
    ASSERT_TRUE(window->ChoosePractice(choices));
    sys.leadMs = 100;
    const double bar = std::ceil((session.BeatAt(sys.now + kFraction) + 1) / 3) * 3;  // 3
    Run([&] {
        if (sys.played.size() >= 7) Stop();
    });
    ASSERT_GE(sys.played.size(), 7u);
    for (std::size_t k = 0; k < 7; ++k) {
        EXPECT_NEAR(sys.played[k].instantMs, session.MsAt(bar + static_cast<double>(k)), 1e-9);
        EXPECT_EQ(sys.played[k].voicing.bellPath, k % 3 == 0 ? bell : "") << k;
    }
}

// Joined, the trainer's steps are the session's: each from the tick of its bar line on, which
// keeps its beat, so the ticks step with the session's tempo.
TEST_F(LinkJoin, TheTrainersStepsSetTheSessionsTempoAtTheirBarLines) {
    session.peers = 1;
    ASSERT_TRUE(window->JoinLink(true));
    session.PeerTempo(100);
    Look();
    practice::Choices choices;
    choices.beatsPerBar = 4;
    choices.ramp = practice::Ramp{4, 2, 275};  // +4 BPM every 2 bars
    ASSERT_TRUE(window->ChoosePractice(choices));
    sys.leadMs = 100;
    Run([&] {
        if (sys.played.size() >= 20) Stop();
    });
    ASSERT_GE(sys.played.size(), 20u);
    ASSERT_GE(session.tempos.size(), 2u);
    EXPECT_EQ(session.tempos[0], 104);
    EXPECT_NEAR(session.temposAt[0], sys.played[8].instantMs, 1e-9);
    EXPECT_EQ(session.tempos[1], 108);
    EXPECT_NEAR(session.temposAt[1], sys.played[16].instantMs, 1e-9);
    for (std::size_t k = 1; k < 20; ++k)
        EXPECT_NEAR(sys.played[k].instantMs - sys.played[k - 1].instantMs,
                    60000.0 / (k <= 8    ? 100
                               : k <= 16 ? 104
                                         : 108),
                    1e-6)
            << k;
}

// The read-out's menu has "Link", which joins and leaves and, open, follows the peers.
TEST_F(LinkJoin, TheMenusLinkEntryJoinsAndNamesThePeers) {
    if (!platform::LinkBuiltIn()) GTEST_SKIP() << "a build without Link has no entry";
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const auto entry = [this](const QString& start) -> QAction* {
        for (QMenu* menu : window->findChildren<QMenu*>())
            if (menu->isVisible())
                for (QAction* action : menu->actions())
                    if (action->text().startsWith(start)) return action;
        return nullptr;
    };
    window->ShowPracticeMenu(window->picBPM->mapToGlobal(QPoint(10, 10)));
    QAction* link = entry("Link");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), "Link");
    EXPECT_FALSE(link->isChecked());
    session.peers = 2;
    link->trigger();
    EXPECT_TRUE(window->LinkJoined());
    EXPECT_EQ(link->text(), "Link: 2 Peers");
    session.peers = 1;
    Look();
    EXPECT_EQ(link->text(), "Link: 1 Peer");
    QAction* share = entry("START/STOP mit Link teilen");
    ASSERT_NE(share, nullptr);
    share->trigger();
    EXPECT_TRUE(window->SharesStartStop());
    EXPECT_TRUE(session.sharesStartStop);
    link->trigger();
    EXPECT_FALSE(window->LinkJoined());
    EXPECT_EQ(link->text(), "Link");
}

}  // namespace
