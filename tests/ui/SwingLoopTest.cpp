#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <array>
#include <cmath>
#include <map>
#include <random>

#include "SwingLoopFixture.h"
#include "common/WholePixel.h"
#include "platform/Raster.h"
#include "ui/PushCheck.h"

namespace {

const double kBeatMs = M_PI * 750000 / (36 * 131);  // one beat at the start-up setting
constexpr double kLeadMs = 120;                     // a lead like the real output's

}  // namespace

// How the passes come: the wait for the next refresh moves the clock by these steps.
struct PassPattern {
    const char* name;
    std::function<std::function<std::uint32_t()>()> make;
};

std::ostream& operator<<(std::ostream& out, const PassPattern& pattern) {
    return out << pattern.name;
}

const PassPattern kPatterns[] = {
    {"every_ms", [] { return [] { return 1u; }; }},
    {"every_8_ms", [] { return [] { return 8u; }; }},
    {"at_60_Hz", [] { return [n = 0]() mutable { return (n++ % 3 == 2) ? 16u : 17u; }; }},
    {"jittered",
     [] {
         return [random = std::mt19937(11)]() mutable {
             return std::uniform_int_distribution<std::uint32_t>(1, 24)(random);
         };
     }},
};

class SwingLoopPasses : public SwingLoop, public ::testing::WithParamInterface<PassPattern> {
  protected:
    void SetUp() override {
        SwingLoop::SetUp();
        sys.refreshWait = GetParam().make();
        sys.leadMs = kLeadMs;
    }
};

TEST_P(SwingLoopPasses, TicksComeOneBeatApartFromOneBeatAfterStartAndAreHandedOverAhead) {
    RunBeats(8);
    const auto heard = sys.Heard();
    ASSERT_EQ(heard.size(), 8u);
    EXPECT_EQ(heard[0].path, SoundPath("Klack"));
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_NEAR(heard[i].instantMs, static_cast<double>(i + 1) * kBeatMs, 1e-6) << i;
        // Handed over within the lead, at the latest one pass after it was due.
        EXPECT_LE(heard[i].instantMs - heard[i].handedAt, kLeadMs) << i;
        EXPECT_GT(heard[i].instantMs - heard[i].handedAt, kLeadMs - 25) << i;
    }
    EXPECT_TRUE(ReadoutShows("120"));  // 60000 / 499.618 = 120.09, and STOP keeps it
}

TEST_P(SwingLoopPasses, LampsSwapAndTheReadoutChangesInThePassThatFindsTheBeat) {
    bool lampsFollow = true, zerosUntilFirstBeat = true, showed120 = false;
    Run([&] {
        const std::size_t beats = sys.Heard().size();
        lampsFollow = lampsFollow && LeftLampRed() == (beats % 2 == 1);
        // The first pass is a sign change that is no beat: it prints nothing.
        if (beats == 0 && sys.pumps > 1)
            zerosUntilFirstBeat = zerosUntilFirstBeat && ReadoutShows("000");
        // The first interval runs from the first pass after the start; the second is a beat.
        if (beats == 2) showed120 = ReadoutShows("120");
        if (beats == 5) Stop();
    });
    EXPECT_TRUE(lampsFollow);
    EXPECT_TRUE(zerosUntilFirstBeat);
    EXPECT_TRUE(showed120);
    EXPECT_FALSE(LeftLampRed());  // STOP puts blue back on the left
}

// The first interval runs from the second sign change, which comes in the first pass after the
// clock has moved on from START's, not a refresh later: with passes at 60 Hz the first read-out
// is the tempo less the millisecond or two before the phase first moved.
TEST_F(SwingLoop, TheFirstReadoutIsMeasuredFromJustAfterStart) {
    const struct {
        double bpm;
        int lowest, highest;
    } rows[] = {{120, 120, 122}, {275, 275, 288}};
    for (const auto& row : rows) {
        window->GetSldrTop(row.bpm);
        sys.refreshWait = [n = 0]() mutable { return (n++ % 3 == 2) ? 16u : 17u; };
        std::optional<int> shown;
        Run([&] {
            if (shown || window->Pendulum.LampToggle == kFalse) return;
            for (int value = 0; value < 1000 && !shown; ++value)
                if (ReadoutShows(QString::number(value).rightJustified(3, '0'))) shown = value;
            ASSERT_TRUE(shown);
            Stop();
        });
        ASSERT_TRUE(shown) << row.bpm;
        EXPECT_GE(*shown, row.lowest) << row.bpm;
        EXPECT_LE(*shown, row.highest) << row.bpm;
    }
}

TEST_P(SwingLoopPasses, NoTickIsHandedOverTwice) {
    RunBeats(12);
    for (std::size_t i = 1; i < sys.played.size(); ++i)
        EXPECT_NEAR(sys.played[i].instantMs - sys.played[i - 1].instantMs, kBeatMs, 1e-6) << i;
}

TEST_P(SwingLoopPasses, StopInsideTheLeadDropsTheTickHandedOver) {
    Run([&] {
        if (sys.Heard().size() == 2 && sys.played.size() == 3) Stop();
    });
    ASSERT_EQ(sys.played.size(), 3u);
    EXPECT_TRUE(sys.played[2].cancelled);
    EXPECT_FALSE(sys.outputOn);
    // Nothing is handed over after STOP.
    sys.now += 2000;
    EXPECT_EQ(sys.Heard().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Passes, SwingLoopPasses, ::testing::ValuesIn(kPatterns),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SwingLoop, WithoutALeadEachTickGoesOutInThePassThatFindsItsCrossing) {
    RunBeats(4);
    const auto heard = sys.Heard();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].handedAt, 500u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_NEAR(heard[i].instantMs, static_cast<double>(i + 1) * kBeatMs, 1e-6) << i;
        EXPECT_LT(heard[i].handedAt - heard[i].instantMs, 1.0) << i;
    }
}

TEST_F(SwingLoop, ASlowRepaintDoesNotMoveTheTicksInstant) {
    sys.leadMs = kLeadMs;
    // Now and then a pump runs past a millisecond boundary, as a repaint does.
    Run([&] {
        if (sys.pumps % 7 == 0) ++sys.now;
        if (sys.Heard().size() >= 12) Stop();
    });
    const auto heard = sys.Heard();
    ASSERT_EQ(heard.size(), 12u);
    for (std::size_t i = 1; i < heard.size(); ++i)
        EXPECT_NEAR(heard[i].instantMs - heard[0].instantMs, static_cast<double>(i) * kBeatMs, 1e-3)
            << i;
}

TEST_F(SwingLoop, TheOutputRunsOnlyWhileThePendulumSwings) {
    EXPECT_FALSE(sys.outputOn);
    bool onWhileRunning = false;
    Run([&] {
        onWhileRunning = sys.outputOn;
        Stop();
    });
    EXPECT_TRUE(onWhileRunning);
    EXPECT_FALSE(sys.outputOn);
    EXPECT_EQ(sys.outputStarts, 1);
}

TEST_F(SwingLoop, StartAndStopChangeTheButtons) {
    bool runningLook = false;
    Run([&] {
        runningLook = window->Check1->text() == "STOP" && !window->Tap->isEnabled() &&
                      window->Check1->palette().color(QPalette::Button) == QColor(Qt::red) &&
                      window->PicSlider->isHidden() && window->Pendulum.IsStopped == kFalse;
        Stop();
    });
    EXPECT_TRUE(runningLook);
    EXPECT_EQ(window->Check1->text(), "START");
    EXPECT_TRUE(window->Tap->isEnabled());
    EXPECT_FALSE(window->Check1->Value());
    EXPECT_EQ(window->Pendulum.IsStopped, kTrue);
}

TEST_F(SwingLoop, RightButtonReleaseStartsAndStopsToo) {
    sys.onPump = [this] { QTest::mouseClick(window->Check1, Qt::RightButton); };
    QTest::mouseClick(window->Check1, Qt::RightButton);
    EXPECT_EQ(window->Check1->text(), "START");
    EXPECT_GT(sys.pumps, 0);
}

class SwingLoopStop : public SwingLoop, public ::testing::WithParamInterface<int> {};

TEST_P(SwingLoopStop, LeavesTheRestPosePixelForPixel) {
    const QImage rest = window->PicMet->Image();
    const int passes = GetParam();
    Run([&] {
        if (sys.pumps == passes) Stop();
    });
    EXPECT_EQ(window->PicMet->Image(), rest);
    EXPECT_EQ(window->PicSlider->pos(), QPoint(138, 131));
    EXPECT_TRUE(window->PicSlider->isVisibleTo(window.get()));
    EXPECT_EQ(window->Pendulum.SliderTop, 131);
}

INSTANTIATE_TEST_SUITE_P(AnyPhase, SwingLoopStop,
                         ::testing::Values(1, 2, 3, 137, 251, 500, 749, 1234, 3001));

TEST_F(SwingLoop, OutsideTheRodAndTheWeightTheFaceStaysBare) {
    const QImage bare = BareFace(*window);
    int checked = 0;
    sys.refreshWait = [] { return 7u; };
    Run([&] {
        if (sys.pumps % 13 != 0) return;
        QImage picture = window->PicMet->Image();
        platform::XorLine(picture, QPointF(window->Pendulum.PivotX, window->Pendulum.PivotY),
                          QPointF(window->Pendulum.TipX, window->Pendulum.TipY), 5,
                          window->Pendulum.RodColor);
        const QRect sprite(common::WholePixel(window->Pendulum.SliderLeft),
                           common::WholePixel(window->Pendulum.SliderTop), 32, 32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (!sprite.contains(x, y) && picture.pixel(x, y) != bare.pixel(x, y)) {
                    ADD_FAILURE() << "trace at " << x << "," << y << " after " << sys.pumps;
                    return Stop();
                }
        if (++checked == 30) Stop();
    });
    EXPECT_EQ(checked, 30);
}

// Counts the paint events a widget gets.
class Paints : public QObject {
  public:
    explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(SwingLoop, EachPassRepaintsTheFaceOnceAndTheControlsOnItNot) {
    window->show();
    QCoreApplication::processEvents();
    Paints face(window->PicMet), pivot(window->Picture5), readout(window->picBPM);
    sys.refreshWait = [] { return 16u; };
    // Passes 5 to 25, away from what START and STOP repaint, and before the first beat.
    int passes = 0;
    std::array<int, 3> from{}, to{};
    Run([&] {
        QCoreApplication::processEvents();
        if (++passes == 5) from = {face.count, pivot.count, readout.count};
        if (passes == 25) {
            to = {face.count, pivot.count, readout.count};
            Stop();
        }
    });
    EXPECT_EQ(to[0] - from[0], 20);
    EXPECT_EQ(to[1] - from[1], 0);  // the rod runs under the pivot, but it does not change
    // The read-out changed once, to 000 in the first quiet pass; it is shown at the next screen
    // refresh, which on a slow machine may fall among these passes, and not again.
    EXPECT_LE(to[2] - from[2], 1);
}

// A pump that holds the loop across crossings: beats inside the gap are not played, and a
// single sign change across it counts as one beat, played at once.
struct Gap {
    const char* name;
    std::uint32_t ms;
    bool lateTick;  // an odd number of crossings in the gap leaves one sign change
};

std::ostream& operator<<(std::ostream& out, const Gap& gap) { return out << gap.name; }

class SwingLoopGap : public SwingLoop, public ::testing::WithParamInterface<Gap> {};

TEST_P(SwingLoopGap, PlaysAtMostTheOneSignChangeAcrossIt) {
    sys.leadMs = kLeadMs;
    sys.refreshWait = [] { return 16u; };
    double gapStart = 0, gapEnd = 0;
    Run([&] {
        if (sys.Heard().size() == 2 && gapStart == 0) {
            gapStart = sys.now;
            sys.now += GetParam().ms;  // the window was busy across the next crossings
            gapEnd = sys.now;
        }
        if (sys.Heard().size() == 4) Stop();
    });
    const auto heard = sys.Heard();
    ASSERT_EQ(heard.size(), 4u);
    if (GetParam().lateTick) {
        // Found in the first pass after the gap, which waits for its refresh first.
        EXPECT_GE(heard[2].handedAt, gapEnd);
        EXPECT_LE(heard[2].handedAt, gapEnd + 16);
        EXPECT_GT(heard[2].instantMs, gapStart);
        EXPECT_LT(heard[2].instantMs, gapEnd);
    } else {
        EXPECT_GT(heard[2].instantMs, gapEnd);
    }
    // The swing resumed where real time had got to: the beats after the gap are on the grid.
    EXPECT_NEAR(std::remainder(heard[3].instantMs, kBeatMs), 0, 1e-6);
    EXPECT_NEAR(heard[3].instantMs - heard[2].instantMs, kBeatMs, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Stalls, SwingLoopGap,
                         ::testing::Values(Gap{"one_crossing", 600, true},
                                           Gap{"two_crossings", 1100, false},
                                           Gap{"three_crossings", 1600, true}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SwingLoop, AcrossTheClockWrapBeatsStayOneBeatApart) {
    sys.now = 0xFFFFFFFFu - 700;
    sys.leadMs = kLeadMs;
    RunBeats(4);
    ASSERT_EQ(sys.Heard().size(), 4u);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(sys.played[i].instantMs - sys.played[i - 1].instantMs, kBeatMs, 1e-3);
    EXPECT_TRUE(ReadoutShows("120"));
}

// The sound name is read after every pump until the crossing of the tick handed over: a name
// changed after the hand-over sounds at that crossing (the tick goes over again, to the same
// place, in the pass of the pump that changed it), one changed after the crossing from the
// next beat on.
TEST_F(SwingLoop, TheSoundNameIsReadUntilEachCrossing) {
    sys.leadMs = kLeadMs;
    const auto at = [](double beats, double ms) { return std::floor(beats * kBeatMs + ms); };
    Run([&] {
        const double now = sys.now;
        if (now == at(1, -50)) window->Combo1->setEditText("Holz");
        if (now == at(2, -30)) window->Combo1->setEditText("");  // Klack
        if (now == at(3, 20)) window->Combo1->setEditText("Holz");
        if (now == at(4, 20)) window->Combo1->setEditText("Nichts");  // no such file
        if (now >= at(5.5, 0)) Stop();
    });
    std::map<double, std::vector<FakeServices::Tick>> byCrossing;
    for (const FakeServices::Tick& tick : sys.played) byCrossing[tick.instantMs].push_back(tick);
    ASSERT_EQ(byCrossing.size(), 4u);  // the fifth beat's name has no file: silence
    const char* heard[] = {"Holz", "Klack", "Klack", "Holz"};
    int beat = 0;
    for (const auto& [instant, handed] : byCrossing) {
        EXPECT_NEAR(instant, (beat + 1) * kBeatMs, 1e-6);
        EXPECT_EQ(handed.back().path, SoundPath(heard[beat])) << beat;
        for (const FakeServices::Tick& tick : handed) {
            EXPECT_EQ(tick.frame, handed.front().frame);
            EXPECT_LT(tick.handedAt, instant);
        }
        ++beat;
    }
    EXPECT_EQ(byCrossing.begin()->second.size(), 2u);  // Klack, then Holz
    EXPECT_EQ(byCrossing.begin()->second.back().handedAt, at(1, -50));
    EXPECT_EQ(window->Combo1->currentText(), "Nichts");
}

// A STOP and a START handled in one pump (a double click while it swings): the loop on the
// stack begins a fresh run, just as a START at rest does, and no second loop opens inside it.
TEST_F(SwingLoop, StopAndStartInOnePumpBeginAFreshRunOfTheSameLoop) {
    sys.leadMs = kLeadMs;
    const QImage rest = window->PicMet->Image();
    std::uint32_t restartedAt = 0;
    int freshPumps = 0;
    bool freshLook = false, zeroShown = false, leftRedOnFreshBeat = false;
    Run([&] {
        if (restartedAt == 0) {
            if (sys.Heard().size() < 1) return;
            window->Text2->setText("5");  // as if taps had been counted
            restartedAt = sys.now;
            Stop();
            Start();
            return;
        }
        ++freshPumps;
        if (freshPumps == 1)
            freshLook = window->Check1->text() == "STOP" && !window->Tap->isEnabled() &&
                        window->PicSlider->isHidden() && window->Pendulum.IsStopped == kFalse &&
                        window->Text2->text() == "0" && !LeftLampRed();
        if (freshPumps == 2) zeroShown = ReadoutShows("000");
        if (sys.Heard().size() == 2) {
            leftRedOnFreshBeat = LeftLampRed();
            Stop();
        }
    });
    EXPECT_EQ(deepestPump, 1);
    EXPECT_TRUE(freshLook);
    EXPECT_TRUE(zeroShown);
    EXPECT_TRUE(leftRedOnFreshBeat);
    ASSERT_EQ(sys.Heard().size(), 2u);
    // The fresh run's first tick comes one beat after its START.
    EXPECT_NEAR(sys.Heard()[1].instantMs - restartedAt, kBeatMs, 2.0);
    EXPECT_EQ(sys.outputStarts, 2);
    EXPECT_EQ(window->Check1->text(), "START");
    EXPECT_FALSE(sys.outputOn);
    EXPECT_EQ(window->PicMet->Image(), rest);
}

// A burst of presses (a bouncing button, an auto-clicker), up to nine in a pump. One loop runs
// however they come; a pump whose last press is a STOP ends it at rest, one whose last press
// is a START goes on with a fresh run. Afterwards the metronome works as before.
TEST_F(SwingLoop, ABurstOfPressesKeepsOneLoopAndTheLastPressDecides) {
    sys.leadMs = kLeadMs;
    const QImage rest = window->PicMet->Image();
    std::mt19937 random(5);
    constexpr int kPresses = 1000;
    int presses = 0;
    std::uint32_t lastStart = 0;
    while (presses < kPresses) {
        ++presses;  // the START that Run presses
        lastStart = sys.now;
        sys.played.clear();
        Run([&] {
            const int inPump = std::uniform_int_distribution<int>(0, 9)(random);
            for (int i = 0; i < inPump && presses < kPresses; ++i, ++presses) {
                Start();  // STOP and START alternate
                if (window->Check1->text() == "STOP") {
                    lastStart = sys.now;
                    sys.played.clear();
                }
            }
            // After the burst, a run that goes on ticks one beat apart from its START.
            if (presses == kPresses && sys.Heard().size() == 2) {
                EXPECT_NEAR(sys.Heard()[0].instantMs - lastStart, kBeatMs, 2.0);
                EXPECT_NEAR(sys.Heard()[1].instantMs - sys.Heard()[0].instantMs, kBeatMs, 1e-6);
                Stop();
            }
        });
        EXPECT_EQ(window->Check1->text(), "START") << presses;
        EXPECT_EQ(window->PicMet->Image(), rest) << presses;
        EXPECT_FALSE(sys.outputOn) << presses;
    }
    EXPECT_EQ(deepestPump, 1);

    sys.played.clear();
    RunBeats(3);
    ASSERT_EQ(sys.Heard().size(), 3u);
    EXPECT_NEAR(sys.Heard()[2].instantMs - sys.Heard()[1].instantMs, kBeatMs, 1e-6);
    EXPECT_EQ(deepestPump, 1);
}

// Clicks as the window system hands them over, 2 ms apart, so that Qt makes every second
// press a double click: bursts of 50, their presses and releases a few at a time in the loop's
// pumps, and the rest at rest. Every release runs START/STOP once, with any button, so each
// burst ends where it began.
class SwingLoopClicks : public SwingLoop, public ::testing::WithParamInterface<Qt::MouseButton> {};

TEST_P(SwingLoopClicks, EveryReleaseOfAFastBurstRunsStartStopOnce) {
    window->show();
    QWindow* const handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    const QPointF at = window->Check1->mapTo(window.get(), window->Check1->rect().center());
    const Qt::MouseButton button = GetParam();
    int releases = 0;
    const mouse::Handler handler = window->Check1->MouseUp;
    window->Check1->MouseUp = [&](int b, int shift, int x, int y) {
        ++releases;
        handler(b, shift, x, y);
    };
    struct Event {
        QEvent::Type type;
        int timestamp;
    };
    std::vector<Event> queued;
    const auto deliver = [&] {
        const Event event = queued.front();
        queued.erase(queued.begin());
        const bool press = event.type == QEvent::MouseButtonPress;
        qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), press ? button : Qt::NoButton,
                            button, event.type, {}, event.timestamp);
    };
    std::mt19937 random(7);
    sys.onPump = [&] {
        ++pumpDepth;
        deepestPump = std::max(deepestPump, pumpDepth);
        for (int n = std::uniform_int_distribution<int>(0, 6)(random); n > 0 && !queued.empty();
             --n)
            deliver();
        --pumpDepth;
    };
    constexpr int kBursts = 8, kClicks = 50;
    int timestamp = 1000;
    for (int burst = 0; burst < kBursts; ++burst, timestamp += 1000) {
        releases = 0;
        for (int click = 0; click < kClicks; ++click, timestamp += 2) {
            queued.push_back({QEvent::MouseButtonPress, timestamp});
            queued.push_back({QEvent::MouseButtonRelease, timestamp});
        }
        while (!queued.empty()) deliver();
        EXPECT_EQ(releases, kClicks) << "burst " << burst;
        EXPECT_EQ(window->Check1->text(), "START") << "burst " << burst;
        EXPECT_EQ(window->Pendulum.IsStopped, kTrue) << "burst " << burst;
    }
    sys.onPump = nullptr;
    EXPECT_EQ(deepestPump, 1);
}

INSTANTIATE_TEST_SUITE_P(AnyButton, SwingLoopClicks,
                         ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton));

TEST_F(SwingLoop, ClosingWhileRunningEndsAtOnce) {
    sys.leadMs = kLeadMs;
    std::size_t ticksAtClose = 0;
    int pumpsAtClose = 0;
    Run([&] {
        if (sys.Heard().size() == 2 && !sys.ended) {
            ticksAtClose = sys.played.size();
            pumpsAtClose = sys.pumps;
            window->close();
        }
    });
    EXPECT_TRUE(sys.ended);
    EXPECT_EQ(window->Pendulum.IsStopped, kTrue);
    // The loop ends in the pump that closed the window: no further pass, no further tick.
    EXPECT_EQ(sys.pumps, pumpsAtClose);
    EXPECT_EQ(sys.played.size(), ticksAtClose);
}

// While the output plays, the loop hands each tick over with the frame of its crossing on the
// output's count: on a sound card 200 ppm fast the ticks are whole beats of its frames apart.
TEST_F(SwingLoop, TicksGoToTheFramesOfTheOutputsCount) {
    sys.leadMs = kLeadMs;
    sys.refreshWait = [] { return 16u; };
    const std::uint32_t start = sys.now;
    sys.outputFrame = [&] {
        return platform::OutputFrame{7, (sys.now - start) * 48.0 * (1 + 200e-6), 48.0};
    };
    RunBeats(6);
    const auto heard = sys.Heard();
    ASSERT_EQ(heard.size(), 6u);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].stream, 7u) << i;
        EXPECT_NEAR(static_cast<double>(heard[i].frame), static_cast<double>(i + 1) * kBeatMs * 48,
                    1.0)
            << i;
    }
}
