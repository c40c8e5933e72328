/*
 * Drives the window's swing loop by clicks on its START and STOP button and checks the ticks,
 * lamps, readout and drawing. The click that starts the loop returns only when the loop has ended,
 * so a test acts from inside: its script runs in sys.onPump, where it watches the state, moves the
 * clock or clicks STOP. The tests share sys with the window: pumps counts the passes, now is the
 * clock, and played records the sounds with their paths and times.
 */
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <cmath>

#include "WindowFixture.h"
#include "pendulum/TempoScale.h"
#include "platform/Raster.h"
#include "ui/PushCheck.h"

namespace {

// This is pi divided by 36 times the phase rate of 131 / 750000 per millisecond, about 499.618 ms.
const double kBeatMs = M_PI * 750000 / (36 * 131);  // one beat at the start-up setting

}  // namespace

class SwingLoop : public WindowFixture {
protected:
    // Presses START; `script` runs in every pump of the loop until it presses STOP.
    void Run(std::function<void()> script) {
        // Scripts count pumps from the start of their own run. The list of played sounds is not
        // reset, so a test with two runs clears it in between.
        sys.pumps = 0;
        sys.onPump = [this, script = std::move(script)] {
            script();
            // The flag is looked at after the script, which may just have clicked STOP; another
            // click would then start the loop again.
            if (sys.pumps > 100000 && window->IsStopped == kFalse) {
                ADD_FAILURE() << "the loop did not stop";
                Stop();
            }
        };
        QTest::mouseClick(window->Check1, Qt::LeftButton);
        sys.onPump = nullptr;
    }
    void Stop() { QTest::mouseClick(window->Check1, Qt::LeftButton); }
    // Runs until `beats` ticks have played, then stops in the same pump.
    void RunBeats(std::size_t beats) {
        Run([this, beats] {
            if (sys.played.size() >= beats) Stop();
        });
    }
    bool LeftLampRed() const {
        // Both lamps must match, so false means only that this exact pair is not showing.
        return window->Image1->pixmap().toImage() == window->PicRed->pixmap().toImage() &&
               window->Image2->pixmap().toImage() == window->PicBlue->pixmap().toImage();
    }
    std::string SoundPath(const char* name) const { return AppPath + name + ".wav"; }
};

TEST_F(SwingLoop, FirstTickComesOneBeatAfterStartAndTheReadoutShows000Until) {
    bool sawZeros = false, leftRed = false, showed120 = false;
    Run([&] {
        if (sys.now == 250) sawZeros = ReadoutShows("000") && sys.played.empty();
        if (!sys.played.empty()) {
            leftRed = LeftLampRed();
            showed120 = ReadoutShows("120");  // 60000 / 498.6: from the first phase advance
            Stop();
        }
    });
    EXPECT_TRUE(sawZeros);
    ASSERT_EQ(sys.played.size(), 1u);
    EXPECT_EQ(sys.played[0].path, SoundPath("Klack"));
    // The crossing at 499.618 ms is noticed at the next whole millisecond, while instantMs keeps
    // the interpolated time.
    EXPECT_EQ(sys.played[0].playedAt, 500u);
    EXPECT_NEAR(sys.played[0].instantMs, kBeatMs, 1e-3);
    EXPECT_TRUE(leftRed);
    EXPECT_TRUE(showed120);
    EXPECT_TRUE(ReadoutShows("120"));  // STOP keeps the last value
}

TEST_F(SwingLoop, TicksComeAtInterpolatedInstantsExactlyOneBeatApart) {
    RunBeats(8);
    ASSERT_EQ(sys.played.size(), 8u);
    for (std::size_t i = 1; i < sys.played.size(); ++i) {
        EXPECT_NEAR(sys.played[i].instantMs - sys.played[i - 1].instantMs, kBeatMs, 1e-3) << i;
        EXPECT_LT(sys.played[i].instantMs, sys.played[i].playedAt);
        EXPECT_GT(sys.played[i].instantMs, sys.played[i].playedAt - 1.0);
    }
    EXPECT_TRUE(ReadoutShows("120"));  // 60000 / 499.618 = 120.09
}

TEST_F(SwingLoop, ASlowRepaintDoesNotMoveTheTicksInstant) {
    // Now and then a pump runs past a millisecond boundary, as a repaint does.
    Run([&] {
        if (sys.pumps % 7 == 0) ++sys.now;
        if (sys.played.size() >= 12) Stop();
    });
    ASSERT_EQ(sys.played.size(), 12u);
    const double first = sys.played[0].instantMs;
    for (std::size_t i = 1; i < sys.played.size(); ++i) {
        // Measured from the first tick and not from the one before, so small errors cannot add up
        // unseen: the last is due 11 beats, about 5495.8 ms, after the first.
        EXPECT_NEAR(sys.played[i].instantMs - first, i * kBeatMs, 1e-3) << i;
        EXPECT_LT(sys.played[i].instantMs, sys.played[i].playedAt);
    }
}

TEST_F(SwingLoop, LampsAlternateAndEveryRunBeginsWithTheLeftOneRed) {
    std::vector<bool> leftRed;
    Run([&] {
        // Takes one reading per tick, in the first pump that sees the list grown.
        if (sys.played.size() > leftRed.size()) leftRed.push_back(LeftLampRed());
        if (leftRed.size() == 3) Stop();
    });
    EXPECT_EQ(leftRed, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(LeftLampRed());  // STOP puts blue back on the left
    sys.played.clear();
    bool nextRunLeftRed = false;
    Run([&] {
        if (sys.played.empty()) return;
        nextRunLeftRed = LeftLampRed();
        Stop();
    });
    EXPECT_TRUE(nextRunLeftRed);
}

TEST_F(SwingLoop, StartAndStopChangeTheButtons) {
    bool runningLook = false;
    Run([&] {
        runningLook = window->Check1->text() == "STOP" && !window->Tap->isEnabled() &&
                      window->Check1->palette().color(QPalette::Button) == QColor(Qt::red) &&
                      window->PicSlider->isHidden() && window->IsStopped == kFalse;
        Stop();
    });
    EXPECT_TRUE(runningLook);
    EXPECT_EQ(window->Check1->text(), "START");
    EXPECT_TRUE(window->Tap->isEnabled());
    EXPECT_FALSE(window->Check1->Value());
    EXPECT_EQ(window->IsStopped, kTrue);
}

TEST_F(SwingLoop, RightButtonReleaseStartsAndStopsToo) {
    // Run clicks the left button, so the hook is set by hand here. The same click starts the loop
    // from outside and stops it from within a pump.
    sys.onPump = [this] { QTest::mouseClick(window->Check1, Qt::RightButton); };
    QTest::mouseClick(window->Check1, Qt::RightButton);
    EXPECT_EQ(window->Check1->text(), "START");
    EXPECT_GT(sys.pumps, 0);
}

// SwingLoop already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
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
    EXPECT_EQ(window->SliderTop, 131);
}

INSTANTIATE_TEST_SUITE_P(AnyPhase, SwingLoopStop, ::testing::Values(1, 2, 3, 137, 251, 500, 749, 1234, 3001));

TEST_F(SwingLoop, OutsideTheRodAndTheWeightTheFaceStaysBare) {
    const QImage bare = BareFace(*window);
    int checked = 0;
    Run([&] {
        if (sys.pumps % 97 != 0) return;
        QImage frame = window->PicMet->Image();
        // Drawing by XOR a second time with the same ends, width and colour takes the rod out
        // again. This happens in the test's own copy of the frame, so the window's picture keeps
        // its rod.
        platform::XorLine(frame, QPointF(window->PivotX, window->PivotY),
                          QPointF(window->TipX, window->TipY), 5, window->RodColor);
        const QRect sprite(tempo::WholePixel(window->SliderLeft),
                           tempo::WholePixel(window->SliderTop), 32, 32);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (!sprite.contains(x, y) && frame.pixel(x, y) != bare.pixel(x, y)) {
                    ADD_FAILURE() << "trace at " << x << "," << y << " after " << sys.pumps;
                    // Leaves the script at the first trace, and the count of 30 below then fails
                    // as well.
                    return Stop();
                }
        if (++checked == 30) Stop();
    });
    EXPECT_EQ(checked, 30);
}

TEST_F(SwingLoop, APumpGapAcrossACrossingCountsAsOneBeat) {
    double gapStart = 0, gapEnd = 0;
    Run([&] {
        // The count stays at 2 for many pumps, so gapStart makes the jump happen once. The 600 ms
        // are longer than one beat and shorter than two, so exactly one crossing falls into the
        // gap.
        if (sys.played.size() == 2 && gapStart == 0) {
            gapStart = sys.now;
            sys.now += 600;  // the window was busy across the next crossing
            gapEnd = sys.now;
        }
        if (sys.played.size() == 4) Stop();
    });
    ASSERT_EQ(sys.played.size(), 4u);
    EXPECT_GE(sys.played[2].playedAt, gapEnd);
    EXPECT_LE(sys.played[2].playedAt, gapEnd + 2);
    EXPECT_GT(sys.played[2].instantMs, gapStart);
    EXPECT_LT(sys.played[2].instantMs, sys.played[2].playedAt);
    // The swing resumed where real time had got to: the next beat is on the original grid.
    EXPECT_NEAR(sys.played[3].instantMs - sys.played[1].instantMs, 2 * kBeatMs, 1.0);
}

TEST_F(SwingLoop, AcrossTheClockWrapBeatsStayOneBeatApart) {
    // The clock passes its 32-bit limit 701 ms into the run, between the first tick at about 500
    // ms and the second at about 999.
    sys.now = 0xFFFFFFFFu - 700;
    RunBeats(4);
    ASSERT_EQ(sys.played.size(), 4u);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(sys.played[i].instantMs - sys.played[i - 1].instantMs, kBeatMs, 1e-3);
    EXPECT_TRUE(ReadoutShows("120"));
}

TEST_F(SwingLoop, TheSoundNameIsReadAtEveryBeat) {
    Run([&] {
        if (sys.played.size() == 1) window->Combo1->setEditText("");
        if (sys.played.size() == 2) window->Combo1->setEditText("Holz");
        if (sys.played.size() == 3) window->Combo1->setEditText("Nichts");  // no such file
        // A sound without a file adds nothing to the list, so the script cannot wait for that beat
        // by counting and ends after a fixed number of pumps.
        if (sys.pumps == 2400) Stop();
    });
    ASSERT_EQ(sys.played.size(), 3u);
    EXPECT_EQ(sys.played[0].path, SoundPath("Klack"));
    EXPECT_EQ(sys.played[1].path, SoundPath("Klack"));
    EXPECT_EQ(sys.played[2].path, SoundPath("Holz"));
    EXPECT_EQ(window->Combo1->currentText(), "Nichts");
}

TEST_F(SwingLoop, StopAndStartInOnePumpNestASecondLoop) {
    const QImage rest = window->PicMet->Image();
    int nestedPumps = 0;
    bool nested = false;
    Run([&] {
        if (nested) {
            ++nestedPumps;
            if (sys.played.size() == 2) Stop();
        } else if (sys.played.size() == 1) {
            nested = true;
            Stop();
            // The first click ended the outer run, so this one starts a new loop and returns only
            // when that has ended. Its pumps enter this same script again and take the nested
            // branch, which stops at the second tick.
            QTest::mouseClick(window->Check1, Qt::LeftButton);  // START inside the same pump
            nested = false;
        }
    });
    EXPECT_GT(nestedPumps, 400);
    EXPECT_EQ(sys.played.size(), 2u);
    EXPECT_EQ(window->Check1->text(), "START");
    // The outer loop found the flag set and ended without drawing.
    EXPECT_EQ(window->PicMet->Image(), rest);
}

TEST_F(SwingLoop, ClosingWhileRunningEndsAtOnce) {
    std::size_t ticksAtClose = 0;
    // Closing throws FakeServices::Ended out through the click and Run, so the checks below see
    // the state at that moment, with no further tick.
    EXPECT_THROW(Run([&] {
                     if (sys.played.size() == 2) {
                         ticksAtClose = sys.played.size();
                         window->close();
                     }
                 }),
                 FakeServices::Ended);
    EXPECT_EQ(window->IsStopped, kTrue);
    EXPECT_EQ(sys.played.size(), ticksAtClose);
}
